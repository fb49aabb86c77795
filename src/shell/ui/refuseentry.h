#pragma once

class QWidget;
struct Refusal;

// Shows a refused entry's message and gives its field (found by name in the window) the focus.
void refuseEntry(QWidget* window, const Refusal& refusal);
