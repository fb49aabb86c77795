#pragma once
#include <QString>

// The title of the program's task-bar entry and of its plain message boxes.
inline const QString kApplicationTitle = QStringLiteral("누리문서열람시스템");
// The main window's caption.
inline const QString kMainCaption = QStringLiteral("가온군 누리문서 열람 시스템");
