// The form of TFrmMain: its controls, their layout and tab order, and the handlers that couple
// each select-all box with its list.

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/CheckListBox.h"
#include "app/FormLayout.h"
#include "app/TFrmMain.h"
#include "app/WindowTexts.h"
#include "crawl/Catalog.h"

namespace kavrin {

namespace {

// The design's fonts are 12 and 13 px at 96 dpi; in points they follow a desktop whose fonts
// are set larger.
constexpr double kFormFontPoints = 9.0;
constexpr double kListFontPoints = 9.75;

QFont GothicFont(double points) {
    QFont font;
    font.setFamilies({Text("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSizeF(points);
    return font;
}

template <std::size_t N>
QStringList ItemTexts(const std::array<std::string_view, N>& names) {
    QStringList texts;
    for (const auto name : names) {
        texts << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return texts;
}

// The caption of a select-all box without its blanks and closing colon.
QString ListName(const QCheckBox& selectAll) {
    QString name = selectAll.text().trimmed();
    if (name.endsWith(':')) name.chop(1);
    return name.trimmed();
}

// The select-all box follows the list without its handler running, so the box's new state is
// never applied back to the items.
void FollowList(const CheckListBox& list, QCheckBox& selectAll) {
    const bool allTicked = list.FirstUnchecked() < 0;
    if (selectAll.isChecked() == allTicked) return;
    const QSignalBlocker handlerDetached(selectAll);
    selectAll.setChecked(allTicked);
}

}  // namespace

void TFrmMain::CreateControls() {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(Text(texts::kTitle));
    setFont(GothicFont(kFormFontPoints));
    setBackgroundRole(QPalette::Button);  // the button face colour
    setAutoFillBackground(true);

    // Created in tab order.
    chkArea = new QCheckBox(Text(texts::kAreaBox), this);
    chkArea->setObjectName(QStringLiteral("chkArea"));

    lstArea = new CheckListBox(ItemTexts(kPrefectureNames), this);
    lstArea->setObjectName(QStringLiteral("lstArea"));

    chkCtgr = new QCheckBox(Text(texts::kCategoryBox), this);
    chkCtgr->setObjectName(QStringLiteral("chkCtgr"));

    lstCtgr = new CheckListBox(ItemTexts(kCategoryNames), this);
    lstCtgr->setObjectName(QStringLiteral("lstCtgr"));

    for (CheckListBox* list : {lstArea, lstCtgr})
        list->setFont(GothicFont(kListFontPoints));
    // A screen reader names each list by the box above it ("所在地の選択").
    lstArea->setAccessibleName(ListName(*chkArea));
    lstCtgr->setAccessibleName(ListName(*chkCtgr));

    btnAction = new QPushButton(Text(texts::kStartButton), this);
    btnAction->setObjectName(QStringLiteral("btnAction"));

    btnCancel = new QPushButton(Text(texts::kCancelButton), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setEnabled(false);

    prgBar = new QProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    prgBar->setTextVisible(false);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStatus->setForegroundRole(QPalette::WindowText);
    SetStatusCaption(Text(texts::kInitialStatus));

    // The window opens at its smallest size and may grow; the lists take the room.
    auto* layout = new FormLayout(
        this, {chkArea, lstArea, chkCtgr, lstCtgr, btnAction, btnCancel, lblStatus, prgBar});
    // Sized and laid out now, not at the first show: the form is complete once created.
    adjustSize();
    layout->invalidate();
    layout->activate();

    setTabOrder(chkArea, lstArea);
    setTabOrder(lstArea, chkCtgr);
    setTabOrder(chkCtgr, lstCtgr);
    setTabOrder(lstCtgr, btnAction);
    setTabOrder(btnAction, btnCancel);

    connect(chkArea, &QCheckBox::toggled, this, [this] { chkAreaClick(); });
    connect(chkCtgr, &QCheckBox::toggled, this, [this] { chkCtgrClick(); });
    connect(lstArea, &CheckListBox::clickCheck, this, [this] { lstAreaClickCheck(); });
    connect(lstCtgr, &CheckListBox::clickCheck, this, [this] { lstCtgrClickCheck(); });
    connect(btnAction, &QPushButton::clicked, this, [this] { btnActionClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TFrmMain::FormCreate() {
    // Any desktop with a session bus may show launcher progress; there is no version test.
    FTaskbarReady_ = taskbar_->InitializeTaskbarAPI();
}

void TFrmMain::chkAreaClick() {
    for (int i = 0; i < lstArea->Count(); ++i)
        lstArea->SetChecked(i, chkArea->isChecked());
    if (lstArea->Count() > 0) lstArea->setFocus();
}

void TFrmMain::chkCtgrClick() {
    for (int i = 0; i < lstCtgr->Count(); ++i)
        lstCtgr->SetChecked(i, chkCtgr->isChecked());
    if (lstCtgr->Count() > 0) lstCtgr->setFocus();
}

void TFrmMain::lstAreaClickCheck() {
    FollowList(*lstArea, *chkArea);
}

void TFrmMain::lstCtgrClickCheck() {
    FollowList(*lstCtgr, *chkCtgr);
}

}  // namespace kavrin
