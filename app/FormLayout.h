#pragma once

#include <QLayout>
#include <QRect>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kavrin {

class CheckListBox;

// The main window's layout. At the standard font (12 px) the window's smallest size is the
// form's designed 341 x 320 with every control where the design puts it; a larger font (or
// style) scales the design and grows each row to what its text needs, so that nothing is cut
// off, and the smallest size grows with it. Room beyond the smallest size goes to the lists.
// Every category stays in view; the prefectures scroll.
class FormLayout : public QLayout {
public:
    struct Controls {
        QCheckBox* chkArea;
        CheckListBox* lstArea;
        QCheckBox* chkCtgr;
        CheckListBox* lstCtgr;
        QPushButton* btnAction;
        QPushButton* btnCancel;
        QLabel* lblStatus;
        QProgressBar* prgBar;
    };

    FormLayout(QWidget* form, Controls controls);
    ~FormLayout() override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // The controls are fixed; these only serve Qt's bookkeeping.
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

private:
    struct Rows;  // the heights and widths the current fonts need
    Rows Measure() const;
    // False once a control has left (the form is going).
    bool Complete() const;

    Controls controls_;
    std::vector<std::unique_ptr<QLayoutItem>> items_;
};

}  // namespace kavrin
