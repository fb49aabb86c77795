#pragma once
#include <QStringList>

class IniFile;
class Tmodule;

namespace ArchiveCheck {

// Every configured archive root that is not there ("보관 폴더가 없습니다: root (kinds) …"), every
// link below a root, named as a link and never walked into ("보관 폴더 안에 링크가 있습니다: link →
// where it points"), every file in a kind's archive root that no row names ("행이 없는 파일: path")
// and every row whose file is missing ("파일이 없는 행: table path"), for every kind whose root the
// settings file names. Kinds that share a root are checked together: a file any of them names is kept.
// Also what a crash left that recovery has not cleared yet: private copies ("임시 파일이 남아
// 있습니다: path"), journals of operations nobody runs and marker rows without their journal.
QStringList problems(Tmodule& module, IniFile& ini);

} // namespace ArchiveCheck
