#pragma once

#include <QDialog>

#include "app/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kavrin {

// A one-line question that says at once why a text cannot be taken: the check's reason shows
// below the field, and OK stays off while the check refuses the text. An empty field is refused
// without a word.
class CheckedInputDialog : public QDialog {
    Q_OBJECT

public:
    CheckedInputDialog(QWidget* parent, const QString& title, const QString& label,
                       const QString& initial, TextCheck check);

    QString Value() const;

private:
    void Recheck();

    TextCheck check_;
    QLineEdit* value_;
    QLabel* refusal_;
    QPushButton* ok_;
};

}  // namespace kavrin
