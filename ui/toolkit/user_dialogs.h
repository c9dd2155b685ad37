// SPDX-License-Identifier: GPL-3.0-or-later
// The modal windows the program asks the user through: message boxes, the
// open-file and save-file dialogs, a dialog of whole numbers and one of
// text fields and choices. Tests put a scripted stand-in in their place.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace korvane {

// The file chosen in the save dialog, and which of its filters was chosen.
struct SaveChoice {
    QString fileName;
    int filter = 0;
};

// Whole numbers asked for in one dialog: each field's label and value, from
// 0 to `largest`, under a heading; a button named `fillName` puts `fill`'s
// values in, when there are some, and is off with `noFill` as its tip when
// there are none.
struct NumbersRequest {
    QString title, heading;
    std::vector<std::pair<QString, int>> fields;
    int largest = 0;
    QString fillName, noFill;
    std::optional<std::vector<int>> fill;
};

// Fields of text and choices asked for in one dialog, under a heading: a
// field with choices offers them in a list, one without is a line of text.
struct FormField {
    QString label;
    QStringList choices;
    QString text;    // a line of text's value
    int choice = 0;  // the choice made, an index into `choices`
};
struct FieldsRequest {
    QString title, heading;
    std::vector<FormField> fields;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A message with an OK button, captioned with the application title;
    // `detail`, when there is one, is shown beneath it in smaller words
    // (which file, and why).
    virtual void Message(const QString& text, const QString& detail) = 0;
    void Message(const QString& text) { Message(text, QString()); }
    // A message with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // The open-file dialog; `filter` pairs a description and a pattern
    // separated by a vertical bar. Nothing when the user cancels.
    virtual std::optional<QString> OpenFile(const QString& filter, const QString& initDir,
                                            const QString& title) = 0;
    // The save-file dialog; each filter is a description with its pattern in
    // brackets, "CSV (*.csv)". Nothing when the user cancels.
    virtual std::optional<SaveChoice> SaveFile(const QStringList& filters, const QString& initialFile,
                                               const QString& title) = 0;
    // The numbers as the user leaves them; nothing when the user cancels.
    virtual std::optional<std::vector<int>> AskNumbers(const NumbersRequest& request) = 0;
    // The fields as the user leaves them; nothing when the user cancels.
    virtual std::optional<std::vector<FormField>> AskFields(const FieldsRequest& request) = 0;
};

// The real dialogs, on QMessageBox and QFileDialog.
class QtUserDialogs : public UserDialogs {
public:
    using UserDialogs::Message;
    void Message(const QString& text, const QString& detail) override;
    bool AskYesNo(const QString& text) override;
    std::optional<QString> OpenFile(const QString& filter, const QString& initDir, const QString& title) override;
    std::optional<SaveChoice> SaveFile(const QStringList& filters, const QString& initialFile,
                                       const QString& title) override;
    std::optional<std::vector<int>> AskNumbers(const NumbersRequest& request) override;
    std::optional<std::vector<FormField>> AskFields(const FieldsRequest& request) override;
};

}  // namespace korvane
