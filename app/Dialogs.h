#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kavrin {

// The kinds of message box the window shows. Every box is modal and stays on top.
enum class MessageStyle {
    Notice,             // OK, information icon
    Question,           // Yes/No, question icon, Yes the default
    QuestionDefaultNo,  // Yes/No, question icon, No the default
};

// The answers to a question that can also be called off.
enum class Answer { Yes, No, Cancel };

// Why a typed text cannot be taken, or an empty string when it can.
using TextCheck = std::function<QString(const QString&)>;

// Everything the window asks of the user or the desktop through a dialog, in one place so that
// tests can answer it.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // True only when the user chose Yes.
    virtual bool MessageBox(const QString& text, const QString& caption, MessageStyle style) = 0;
    // Yes, No or Cancel, question icon, Yes the default; closing the box is Cancel.
    virtual Answer YesNoCancel(const QString& text, const QString& caption) = 0;
    // The chosen path, or an empty string when the dialog was cancelled. filter lists the file
    // types, parted by ";;"; selectedFilter is the one the dialog opens with, and the one the
    // user chose when it returns.
    virtual QString SaveFileName(const QString& title, const QString& filter,
                                 const QString& defaultName, QString& selectedFilter) = 0;
    // Opens a file with the desktop's program for it; false when there is none to ask.
    virtual bool OpenFile(const QString& path) = 0;
    // A line of text the user typed, or nothing when the dialog was cancelled. The dialog opens
    // with initial; while check refuses the text, it says why and does not take it.
    virtual std::optional<QString> InputText(const QString& title, const QString& label,
                                             const QString& initial, const TextCheck& check) = 0;
};

// The real dialogs: QMessageBox, QFileDialog, CheckedInputDialog and the desktop's file opener.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    bool MessageBox(const QString& text, const QString& caption, MessageStyle style) override;
    Answer YesNoCancel(const QString& text, const QString& caption) override;
    QString SaveFileName(const QString& title, const QString& filter, const QString& defaultName,
                         QString& selectedFilter) override;
    bool OpenFile(const QString& path) override;
    std::optional<QString> InputText(const QString& title, const QString& label,
                                     const QString& initial, const TextCheck& check) override;

private:
    QWidget* parent_;
};

}  // namespace kavrin
