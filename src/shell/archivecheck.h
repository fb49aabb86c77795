#pragma once
#include <QStringList>

class IniFile;
class Tmodule;

namespace ArchiveCheck {

// Every file in a kind's archive root that no row names ("행이 없는 파일: path") and every row
// whose file is missing ("파일이 없는 행: table path"), for every kind whose root the settings
// file names. Kinds that share a root are checked together: a file any of them names is kept.
QStringList problems(Tmodule& module, IniFile& ini);

} // namespace ArchiveCheck
