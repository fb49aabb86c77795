#pragma once
#include <QStringList>

class IniFile;
class Tmodule;

namespace ArchiveCheck {

// Every file in a kind's archive root that no row names ("행이 없는 파일: path") and every row
// whose file is missing ("파일이 없는 행: table path"), for every kind whose root the settings
// file names. Kinds that share a root are checked together: a file any of them names is kept.
// Also what a crash left that recovery has not cleared yet: private copies ("임시 파일이 남아
// 있습니다: path"), journals of operations nobody runs and marker rows without their journal.
QStringList problems(Tmodule& module, IniFile& ini);

} // namespace ArchiveCheck
