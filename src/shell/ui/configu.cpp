/*
 * Builds the settings window as eleven tab pages. Each page is made of group boxes that pair one
 * setting's controls with its own 적용 button. Once the pages exist, FormCreate loads every control
 * from the stored settings. Each apply lambda reads its controls at click time and writes only its
 * keys through m_run->settings. The folder pages also prepare the chosen folder through
 * ConfigApply. The network drive apply moves the archive roots, shows any moved paths in the save
 * edits and releases the share through the session. Closing with 닫기 or Esc asks the session to
 * reload the settings before the window closes.
 */
#include "shell/ui/configu.h"

#include "platform/inifile.h"
#include "shell/configapply.h"
#include "shell/dialogs.h"
#include "shell/settings.h"
#include "shell/startsettings.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/runsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The viewer scale is stored as an index into this list, not as text, so the order of the entries
// fixes what each stored index means.
const QStringList kZoomItems = {"5%",   "10%",  "15%",  "20%",  "25%",  "50%",   "60%",   "75%",
                                "80%",  "100%", "200%", "300%", "400%", "800%", "1600%", "2000%"};

QString withTrailingSeparator(QString folder)
{
    // A slash is added only when it is missing: "D:/doc" becomes "D:/doc/", and "D:/doc/" stays as
    // it is.
    return folder.endsWith('/') ? folder : folder + '/';
}

// A group box holding one row of controls followed by its apply button.
QGroupBox* group(const QString& caption, const QList<QWidget*>& controls)
{
    // Line edits get stretch 1 and other widgets 0, so an edit takes the spare width while labels,
    // check boxes and buttons keep their size.
    auto* box = new QGroupBox(caption);
    auto* row = new QHBoxLayout(box);
    for (QWidget* w : controls)
        row->addWidget(w, qobject_cast<QLineEdit*>(w) ? 1 : 0);
    return box;
}

} // namespace

Tconfig::Tconfig(const WindowContext& context) : ChildWindow(context, "config", "환경설정")
{
    // Created first, because FormCreate, run at the end of the constructor, reads every value from
    // it.
    m_run = std::make_unique<RunSettings>(this);
    resize(815, 540);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("Group1");
    m_pages->addTab(buildGeneralPage(), "환경 설정");
    m_pages->addTab(buildPrintPage(), "출력 설정");
    m_pages->addTab(buildSystemPage(), "시스템");
    // Each kind page gets its own names for the save folder and its browse and apply buttons,
    // followed by the recovery folder trio.
    m_pages->addTab(buildKindPage(DocKind::Card, "토지대장", "cardsave", "suiButton5", "suiButton6", "cardre",
                                  "suiButton12", "suiButton15"), "토지대장");
    m_pages->addTab(buildKindPage(DocKind::Idn, "이동결의서", "idnsave", "suiButton28", "suiButton29", "idnre",
                                  "suiButton30", "suiButton31"), "이동결의서");
    m_pages->addTab(buildKindPage(DocKind::Hz, "환지계획서", "hzsave", "suiButton34", "suiButton35", "hzre",
                                  "suiButton36", "suiButton38"), "환지계획서");
    m_pages->addTab(buildKindPage(DocKind::Mz, "면적측정부", "mzsave", "suiButton13", "suiButton26", "mzre",
                                  "suiButton27", "suiButton32"), "면적측정부");
    m_pages->addTab(buildKindPage(DocKind::Ck, "측량결과도", "cksave", "suiButton17", "suiButton18", "ckre",
                                  "suiButton16", "suiButton21"), "측량결과도");
    // 최초지적원도 passes empty recovery names, so its page has only a save folder and no m_reEdits
    // entry.
    m_pages->addTab(buildKindPage(DocKind::Orgwd, "최초지적원도", "orgwdsave", "suiButton47", "suiButton48",
                                  QString(), QString(), QString()), "최초지적원도");
    m_pages->addTab(buildKindPage(DocKind::Wd, "세부측량원도", "wdsave", "suiButton1", "suiButton3", "wdre",
                                  "suiButton4", "suiButton9"), "세부측량원도");
    m_pages->addTab(buildKindPage(DocKind::Pd, "지적/폐도", "pdsave", "suiButton43", "suiButton44", "pdre",
                                  "suiButton45", "suiButton46"), "지적/폐도");

    // The note says that nothing is saved until an 적용 button is pressed.
    auto* note = new QLabel("주의 : 모든 설정은 '적용' 버튼을 눌러야만 설정이 완료됩니다.", this);
    note->setStyleSheet("color: red;");
    auto* close = new QPushButton("닫기", this);
    close->setObjectName("suiButton7");
    connect(close, &QPushButton::clicked, this, guard([this] { suiButton7Click(); }));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);

    // Esc finishes as "닫기" does: the settings go into the running program.
    addFunctionKey(Qt::Key_Escape, [this] { suiButton7Click(); });

    // Runs last, after every page exists, because it finds the controls by object name through
    // part.
    guarded([this] { FormCreate(); });
}

Tconfig::~Tconfig() = default;

QPushButton* Tconfig::applyButton(const QString& name, std::function<void()> write)
{
    // Made without a parent; adding it to a group's layout reparents it to that group box.
    auto* b = new QPushButton("적용");
    b->setObjectName(name);
    // write moves into the guard and runs on each click, reading the controls as they are at that
    // moment.
    connect(b, &QPushButton::clicked, this, guard(std::move(write)));
    return b;
}

QCheckBox* Tconfig::check(const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
}

QWidget* Tconfig::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    // Kept as a member because both its apply lambda and FormCreate use its current index
    // directly.
    m_scale = new QComboBox;
    m_scale->setObjectName("ScaleCombo");
    m_scale->addItems(kZoomItems);
    auto* scaleLabel = new QLabel("화면비율");
    scaleLabel->setBuddy(m_scale);
    column->addWidget(group("뷰어 기본 스케일", {scaleLabel, m_scale, applyButton("suiButton14", [this] {
                                                m_run->settings.setViewerScale(m_scale->currentIndex());
                                            })}));

    auto* marker = new QLineEdit;
    marker->setObjectName("marker");
    marker->setAccessibleName("마커 이미지");
    auto* markerLoad = new QPushButton("불러오기");
    markerLoad->setObjectName("suiButton10");
    connect(markerLoad, &QPushButton::clicked, this, guard([this, marker] {
                // The picker starts in the folder of the current marker path.
                const QString file = Dialogs::current().openPicture("마커 이미지", QFileInfo(marker->text()).path(),
                                                                 "그림 파일 (*.bmp *.jpg *.jpeg *.png *.gif *.tif *.tiff)");
                // A cancelled dialog returns an empty name and leaves the field unchanged.
                if (file.isEmpty())
                    return;
                // A picked name that does not exist is refused with a message, and the field keeps
                // its old text.
                if (!QFileInfo::exists(file))
                    Dialogs::current().message("File not found!");
                else
                    marker->setText(file);
            }));
    column->addWidget(group("마커 이미지", {marker, markerLoad, applyButton("suiButton11", [this, marker] {
                                           m_run->settings.setMarker(marker->text());
                                       })}));

    auto* mspath = new QLineEdit;
    mspath->setObjectName("mspath");
    mspath->setAccessibleName("Micro Station 실행 파일");
    auto* msLoad = new QPushButton("불러오기");
    msLoad->setObjectName("suiButton22");
    connect(msLoad, &QPushButton::clicked, this, guard([mspath] {
                const QString file = Dialogs::current().openFile("Micro Station 실행 파일", QString(), "실행 파일 (*)");
                if (file.isEmpty())
                    return;
                // A pick that is not an executable file is refused with the same message, and the
                // field keeps its old text.
                if (!QFileInfo(file).isExecutable())
                    Dialogs::current().message("File not found!");
                else
                    mspath->setText(file);
            }));
    column->addWidget(group("Micro Station 실행 파일", {mspath, msLoad, applyButton("suiButton23", [this, mspath] {
                                                         m_run->settings.setMsUrl(mspath->text());
                                                     })}));

    QCheckBox* memock = check("memock", " 바탕화면 현황 출력");
    column->addWidget(group("바탕화면 설정", {memock, applyButton("suiButton2", [this, memock] {
                                                 m_run->settings.setMemoCk(memock->isChecked());
                                             })}));
    QCheckBox* ckview = check("ckview", " 측량결과도 미리보기");
    column->addWidget(group("등록/수정시 이미지 미리보기 설정", {ckview, applyButton("suiButton8", [this, ckview] {
                                                                    m_run->settings.setCkView(ckview->isChecked());
                                                                })}));
    column->addStretch(1);
    return page;
}

QWidget* Tconfig::buildPrintPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    auto* prntxt = new QLineEdit;
    prntxt->setObjectName("prntxt");
    prntxt->setAccessibleName("발급 문구");
    QCheckBox* labelck = check("labelck", " 라벨출력");
    QCheckBox* frameck = check("frameck", " 프레임출력");
    // All three control pointers are captured by copy, so the footer text and both flags are
    // written together in one call.
    column->addWidget(group("발급 용지 설정", {prntxt, labelck, frameck, applyButton("suiButton24", [=, this] {
                                                   m_run->settings.setFooter(prntxt->text(), labelck->isChecked(),
                                                                         frameck->isChecked());
                                               })}));
    QCheckBox* color = check("prncolor", " 문서 및 도면 컬러 출력");
    column->addWidget(group("흑백 / 컬러 출력 설정", {color, applyButton("suiButton25", [this, color] {
                                                         m_run->settings.setColor(color->isChecked());
                                                     })}));
    QCheckBox* psize = check("psize", " 용지 크기에 맞춤");
    column->addWidget(group("측량결과도 / 도면 출력", {psize, applyButton("suiButton37", [this, psize] {
                                                          m_run->settings.setPSize(psize->isChecked());
                                                      })}));
    auto* prnq = new QLineEdit;
    prnq->setObjectName("prnq");
    prnq->setAccessibleName("프린터 기본 품질");
    // Allows zero to five digits, so an empty quality can be applied as well as, for example,
    // "600".
    prnq->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,5}"), prnq));
    column->addWidget(group("프린터 기본 품질", {prnq, applyButton("suiButton39", [this, prnq] {
                                                    m_run->settings.setPrnQrt(prnq->text());
                                                })}));
    QCheckBox* prnlog = check("prnlog", " 문서 발급 및 출력 현황 저장");
    column->addWidget(group("발급 현황 설정", {prnlog, applyButton("suiButton40", [this, prnlog] {
                                                  m_run->settings.setPrnLog(prnlog->isChecked());
                                              })}));
    column->addStretch(1);
    return page;
}

QWidget* Tconfig::buildSystemPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* pmark = new QLabel;
    pmark->setObjectName("pmark");
    column->addWidget(pmark);

    auto* id = new QLineEdit;
    id->setObjectName("id");
    id->setAccessibleName("사용자 아이디");
    column->addWidget(group("사용자 아이디", {id, applyButton("suiButton19", [this, id] {
                                                 m_run->settings.setShareLoginId(id->text());
                                             })}));
    // The share password is never shown: the edit starts empty and an empty apply keeps the
    // stored password.
    auto* pass = new QLineEdit;
    pass->setObjectName("pass");
    pass->setAccessibleName("사용자 패스워드");
    pass->setEchoMode(QLineEdit::Password);
    pass->setPlaceholderText("변경할 때만 입력");
    column->addWidget(group("사용자 패스워드", {pass, applyButton("suiButton20", [this, pass] {
                                                   if (!pass->text().isEmpty())
                                                       m_run->settings.setSharePassword(pass->text());
                                                   // Cleared after every apply, so a typed password
                                                   // does not stay in the window.
                                                   pass->clear();
                                               })}));

    // The mount point is only picked with "폴더변경": the field looks read-only and says so.
    auto* drive = FormKit::shownText("filedrive", "지적문서전산파일 네트워크 드라이브", nullptr);
    QPalette shown = drive->palette();
    // The edit's base is painted in the window colour.
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    drive->setPalette(shown);
    drive->setToolTip("고치려면 [폴더변경]을 누르십시오.");
    drive->setAccessibleDescription(drive->toolTip());
    drive->setPlaceholderText("[폴더변경]으로 고르십시오");
    auto* pick = new QPushButton("폴더변경");
    pick->setObjectName("filedriveBrowse");
    connect(pick, &QPushButton::clicked, this, guard([drive] {
                // A cancelled dialog leaves the text unchanged. Unlike folderEdit, no trailing
                // slash is added, so the mount point is kept as picked.
                const QString folder = Dialogs::current().folder("디렉토리를 선택하세요...", drive->text());
                if (!folder.isEmpty())
                    drive->setText(folder);
            }));
    auto* driveApply = new QPushButton("적용");
    driveApply->setObjectName("suiButton41");
    // This apply goes through suiButton41Click rather than a single setter, because changing the
    // drive can move the archive roots.
    connect(driveApply, &QPushButton::clicked, this, guard([this] { suiButton41Click(); }));
    column->addWidget(group("지적문서전산파일 네트워크 드라이브", {drive, pick, driveApply}));

    auto* folder = new QLineEdit;
    folder->setObjectName("filefolder");
    folder->setAccessibleName("지적문서전산파일 네트워크 폴더");
    auto* folderApply = new QPushButton("적용");
    folderApply->setObjectName("suiButton42");
    connect(folderApply, &QPushButton::clicked, this, guard([this] { suiButton42Click(); }));
    column->addWidget(group("지적문서전산파일 네트워크 폴더", {folder, folderApply}));

    QCheckBox* fcopy = check("fcopyck", " 서버 파일 복제 연결");
    column->addWidget(group("파일전송 설정", {fcopy, applyButton("suiButton33", [this, fcopy] {
                                                 m_run->settings.setFileCopyCk(fcopy->isChecked());
                                             })}));
    column->addStretch(1);
    return page;
}

QLineEdit* Tconfig::folderEdit(const QString& name, const QString& browse, QWidget* page, QGridLayout* grid, int row,
                               const QString& caption)
{
    // Builds one captioned row of a folder edit and its browse button in column 0 of the given
    // grid row; the caller puts the apply button in column 1 of that row.
    auto* box = new QGroupBox(caption, page);
    auto* line = new QHBoxLayout(box);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    auto* pick = new QPushButton("폴더변경", box);
    pick->setObjectName(browse);
    connect(pick, &QPushButton::clicked, this, guard([edit] {
                const QString folder = Dialogs::current().folder("디렉토리를 선택하세요...", edit->text());
                if (!folder.isEmpty())
                    edit->setText(withTrailingSeparator(folder));
            }));
    line->addWidget(edit, 1);
    line->addWidget(pick);
    grid->addWidget(box, row, 0);
    return edit;
}

QWidget* Tconfig::buildKindPage(DocKind kind, const QString& caption, const QString& save, const QString& saveBrowse,
                                const QString& saveApply, const QString& re, const QString& reBrowse,
                                const QString& reApply)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QLineEdit* saveEdit = folderEdit(save, saveBrowse, page, grid, 0, caption + " 저장 폴더");
    // Kept by kind, so that FormCreate can fill the save folders and suiButton41Click can gather
    // them as roots.
    m_saveEdits[kind] = saveEdit;
    // The folder the clerk sets up becomes the kind's archive root: files are moved into it only
    // while it carries its marker, so a share that drops is never replaced by the local disk.
    grid->addWidget(applyButton(saveApply,
                                [this, kind, saveEdit] {
                                    m_run->settings.setSaveDir(kind, saveEdit->text());
                                    // The second argument is true here and false for the recovery
                                    // folder. The drive passed is the stored one, not the text in
                                    // the drive field.
                                    ConfigApply::prepareFolder(saveEdit->text(), true, m_run->settings.netDrive());
                                }),
                    0, 1);
    // Without recovery names there is no recovery row and no m_reEdits entry, so FormCreate skips
    // that kind.
    if (!re.isEmpty()) {
        QLineEdit* reEdit = folderEdit(re, reBrowse, page, grid, 1, caption + " 복구 폴더");
        m_reEdits[kind] = reEdit;
        grid->addWidget(applyButton(reApply,
                                    [this, kind, reEdit] {
                                        m_run->settings.setReDir(kind, reEdit->text());
                                        ConfigApply::prepareFolder(reEdit->text(), false, m_run->settings.netDrive());
                                    }),
                        1, 1);
    }
    // The empty third row takes the spare height, keeping the folder rows at the top.
    grid->setRowStretch(2, 1);
    return page;
}

void Tconfig::FormCreate()
{
    const Settings& s = m_run->settings;
    // Every control is found by the object name it got while the pages were built, so those names
    // and these must match.
    part<QCheckBox>("fcopyck")->setChecked(s.fileCopyCk());
    part<QCheckBox>("memock")->setChecked(s.memoCkTicked());
    m_scale->setCurrentIndex(s.viewerScaleInSettingsWindow());
    part<QCheckBox>("ckview")->setChecked(s.view(DocKind::Ck));
    part<QLineEdit>("marker")->setText(s.markerInSettingsWindow());
    part<QLineEdit>("mspath")->setText(s.msUrl());
    part<QLineEdit>("prntxt")->setText(s.prtLabel());
    part<QCheckBox>("labelck")->setChecked(s.labelCk());
    part<QCheckBox>("frameck")->setChecked(s.frame());
    part<QCheckBox>("psize")->setChecked(s.pSize());
    part<QCheckBox>("prncolor")->setChecked(s.color());
    part<QCheckBox>("prnlog")->setChecked(s.prnLog());
    part<QLineEdit>("prnq")->setText(s.prnQrtInSettingsWindow());
    part<QLineEdit>("filedrive")->setText(s.netDrive());
    part<QLineEdit>("filefolder")->setText(s.serverDir());
    // The loops fill only kinds that have an edit; 최초지적원도 gets a save folder but no recovery
    // folder.
    for (auto it = m_saveEdits.begin(); it != m_saveEdits.end(); ++it)
        it.value()->setText(s.saveDir(it.key()));
    for (auto it = m_reEdits.begin(); it != m_reEdits.end(); ++it)
        it.value()->setText(s.reDir(it.key()));
    part<QLineEdit>("id")->setText(s.shareLoginId());
    part<QLabel>("pmark")->setText("* Windows 2000 이하 사용자만 설정 (Windows 9x 계열)");
}

void Tconfig::releaseShare()
{
    // The callback is optional; without one, nothing is released.
    if (session().releaseShare)
        session().releaseShare();
}

void Tconfig::suiButton41Click()
{
    ConfigApply::Roots roots;
    // The roots come from the texts in the save edits, so unapplied edits are also passed to
    // applyNetDrive.
    for (auto it = m_saveEdits.begin(); it != m_saveEdits.end(); ++it)
        roots[it.key()] = it.value()->text();
    const auto moved = ConfigApply::applyNetDrive(m_run->settings, part<QLineEdit>("filedrive")->text(),
                                                  part<QLineEdit>("filefolder")->text(), roots);
    // When applyNetDrive returns no value, the method ends here: no edit changes and the share is
    // not released.
    if (!moved)
        return;
    // Each kind listed in moved shows its new root in its save edit.
    for (auto it = moved->begin(); it != moved->end(); ++it)
        m_saveEdits[it.key()]->setText(it.value());
    releaseShare();
}

void Tconfig::suiButton42Click()
{
    // Only the folder key is written, with no archive moves, and then the share is released.
    m_run->settings.setServerDir(part<QLineEdit>("filefolder")->text());
    releaseShare();
}

void Tconfig::suiButton7Click()
{
    // The reload callback is optional; the window closes either way.
    if (session().reloadSettings)
        session().reloadSettings();
    close();
}
