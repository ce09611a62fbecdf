// The form of TFrmMain: its controls, their layout and tab order, and the handlers that couple
// each select-all box with its list.

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "app/CheckListBox.h"
#include "app/TFrmMain.h"
#include "app/WindowTexts.h"
#include "crawl/Catalog.h"

namespace kavrin {

namespace {

QFont GothicFont(int pixelSize) {
    QFont font;
    font.setFamilies({Text("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
    font.setPixelSize(pixelSize);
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

// A checkbox sized as given, or wider when its caption needs more in this font.
void PlaceCheckBox(QCheckBox* box, int left, int top, int width, int height) {
    box->setGeometry(left, top, std::max(width, box->sizeHint().width()), height);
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
    setFixedSize(341, 320);
    setFont(GothicFont(12));
    setBackgroundRole(QPalette::Button);  // the button face colour
    setAutoFillBackground(true);

    // Created in tab order.
    chkArea = new QCheckBox(Text(texts::kAreaBox), this);
    chkArea->setObjectName(QStringLiteral("chkArea"));
    PlaceCheckBox(chkArea, 11, 8, 110, 17);

    lstArea = new CheckListBox(ItemTexts(kPrefectureNames), this);
    lstArea->setObjectName(QStringLiteral("lstArea"));
    lstArea->setGeometry(8, 28, 140, 197);

    chkCtgr = new QCheckBox(Text(texts::kCategoryBox), this);
    chkCtgr->setObjectName(QStringLiteral("chkCtgr"));
    PlaceCheckBox(chkCtgr, 156, 8, 149, 17);

    lstCtgr = new CheckListBox(ItemTexts(kCategoryNames), this);
    lstCtgr->setObjectName(QStringLiteral("lstCtgr"));
    lstCtgr->setGeometry(153, 28, 180, 260);

    for (CheckListBox* list : {lstArea, lstCtgr})
        list->setFont(GothicFont(13));

    btnAction = new QPushButton(Text(texts::kStartButton), this);
    btnAction->setObjectName(QStringLiteral("btnAction"));
    btnAction->setGeometry(8, 230, 140, 28);

    btnCancel = new QPushButton(Text(texts::kCancelButton), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(8, 258, 140, 28);
    btnCancel->setEnabled(false);

    prgBar = new QProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    prgBar->setGeometry(0, 304, 341, 16);
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    prgBar->setTextVisible(false);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStatus->setForegroundRole(QPalette::WindowText);
    SetStatusCaption(Text(texts::kInitialStatus));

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
