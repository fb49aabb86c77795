#pragma once
#include "platform/dberror.h"

#include <QStringList>

#include <type_traits>
#include <utility>

// What an operation that ended well gives back: its value and what the clerk must still be told
// (it was saved after the database's answer was lost). The window hands it to its guard
// (told()), which says the notices once the handler is over.
template <class T>
struct [[nodiscard]] Saved {
    T value;
    QStringList notices;
};

template <>
struct [[nodiscard]] Saved<void> {
    QStringList notices;
};

// The value of work with the notices it has left in notices once it is over.
template <class F>
auto savedFrom(F&& work, const QStringList& notices)
{
    using T = decltype(work());
    if constexpr (std::is_void_v<T>) {
        work();
        return Saved<void>{notices};
    } else {
        T value = work();
        return Saved<T>{std::move(value), notices};
    }
}

// Runs a batch of operations that adds each one's notices to the list it is given. The batch gives
// them back with its value; an error that ends it carries those of the operations saved before it.
template <class F>
auto keepNotices(F&& batch)
{
    QStringList notices;
    try {
        return savedFrom([&] { return batch(notices); }, notices);
    } catch (AppError& e) {
        e.addNotes(notices);
        throw;
    }
}
