#pragma once
#include "platform/dberror.h"

#include <QString>

#include <functional>

// The message of the AppError the work ends with; empty when it ends normally.
inline QString refusalOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}
