#pragma once
#include <QString>

#include <optional>

// Why an entry was refused: the message the user sees, the field (by its object name)
// that gets the focus back, and whether its text is selected, ready to be typed over.
struct Refusal {
    QString message;
    QString field;
    bool selectText = false;

    bool operator==(const Refusal&) const = default;
};

// The outcome of a check: nothing when the entry may go ahead.
using CheckResult = std::optional<Refusal>;

// A name as the code tables compare and store it: without surrounding blanks, so " 가동" and
// "가동" are one name.
inline QString entryName(const QString& typed)
{
    return typed.trimmed();
}
