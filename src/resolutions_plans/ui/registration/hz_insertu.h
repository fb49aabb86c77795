#pragma once
// Thz_insert is the volume registration window configured for replotting plans.
#include "resolutions_plans/ui/registration/idn_insertu.h"
