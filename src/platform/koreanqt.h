#pragma once

// Qt's own texts in Korean: the standard buttons, the file and print dialogs, the edit menus,
// and the calendar's month and day names, which follow the program's locale. Returns false when
// the desktop lacks Qt's Korean translation; the program then runs with Qt's English texts.
bool speakKorean();
