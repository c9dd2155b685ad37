// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for message boxes and the open dialog: records every message
// and question, answers from a script, and never blocks.
#pragma once

#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "column_ends_dialog.h"
#include "user_dialogs.h"

struct ColumnEndsRequest {
    QString title;
    korvane::ColumnEndsChoice ends;
    std::optional<korvane::ColumnEndsChoice> suggestion;
};

// How the column ends dialog is answered: OK with the ends it shows (or
// those typed), Suggest then OK, or Cancel.
struct ColumnEndsAnswer {
    enum class Press { Ok, SuggestThenOk, Cancel };
    Press press = Press::Ok;
    std::optional<korvane::ColumnEndsChoice> typed;
};

struct OpenRequest {
    QString filter, initDir, title;
};

class ScriptedDialogs : public korvane::UserDialogs {
public:
    QStringList messages;
    QStringList questions;
    std::deque<bool> answers;                    // Yes or No, in order; No when none is left
    std::deque<std::optional<QString>> opens;    // a chosen path, or nothing for Cancel
    std::vector<OpenRequest> openRequests;
    std::deque<std::optional<korvane::SaveChoice>> saves;  // a chosen file and filter, or nothing for Cancel
    std::vector<QStringList> saveFilters;                  // the filters each save dialog offered
    std::vector<std::pair<QString, QString>> saveRequests;  // each save dialog's file offered and title
    std::vector<bool> hourglassAtMessage;        // whether the hourglass was up as each message showed

    QStringList details;                         // each message's detail, empty when it had none
    std::deque<ColumnEndsAnswer> endsAnswers;    // Cancel when none is left
    std::vector<ColumnEndsRequest> endsRequests;
    // Dialogs of fields: each request, and each answer as a change of the
    // fields it shows (label to the text typed or the choice's words), or
    // nothing for Cancel; Cancel when none is left.
    std::vector<korvane::FieldsRequest> fieldsRequests;
    std::deque<std::optional<std::vector<std::pair<QString, QString>>>> fieldsAnswers;

    using korvane::UserDialogs::Message;
    void Message(const QString& text, const QString& detail) override
    {
        messages << text;
        details << detail;
        hourglassAtMessage.push_back(QGuiApplication::overrideCursor() != nullptr);
    }
    bool AskYesNo(const QString& text) override
    {
        questions << text;
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::optional<QString> OpenFile(const QString& filter, const QString& initDir, const QString& title) override
    {
        openRequests.push_back({filter, initDir, title});
        if (opens.empty())
            return std::nullopt;
        const bool chosen = opens.front().has_value();
        const QString path = opens.front().value_or(QString());
        opens.pop_front();
        return chosen ? std::optional<QString>(path) : std::nullopt;
    }
    std::optional<korvane::SaveChoice> SaveFile(const QStringList& filters, const QString& initialFile,
                                                const QString& title) override
    {
        saveFilters.push_back(filters);
        saveRequests.push_back({initialFile, title});
        if (saves.empty())
            return std::nullopt;
        const auto choice = saves.front();
        saves.pop_front();
        return choice;
    }
    std::optional<std::vector<korvane::FormField>> AskFields(const korvane::FieldsRequest& request) override
    {
        fieldsRequests.push_back(request);
        if (fieldsAnswers.empty() || !fieldsAnswers.front()) {
            if (!fieldsAnswers.empty())
                fieldsAnswers.pop_front();
            return std::nullopt;
        }
        std::vector<korvane::FormField> fields = request.fields;
        for (const auto& [label, value] : *fieldsAnswers.front())
            for (korvane::FormField& field : fields)
                if (field.label == label) {
                    if (field.choices.isEmpty())
                        field.text = value;
                    else
                        field.choice = static_cast<int>(field.choices.indexOf(value));
                }
        fieldsAnswers.pop_front();
        return fields;
    }
    // The column ends dialog, as the windows ask it through AskColumnEnds.
    std::optional<std::vector<int>> AskNumbers(const korvane::NumbersRequest& request) override
    {
        const korvane::ColumnEndsChoice ends{request.fields.at(0).second, request.fields.at(1).second};
        std::optional<korvane::ColumnEndsChoice> suggestion;
        if (request.fill)
            suggestion = korvane::ColumnEndsChoice{request.fill->at(0), request.fill->at(1)};
        endsRequests.push_back({request.heading, ends, suggestion});
        if (endsAnswers.empty())
            return std::nullopt;
        const ColumnEndsAnswer answer = endsAnswers.front();
        endsAnswers.pop_front();
        std::optional<korvane::ColumnEndsChoice> chosen;
        switch (answer.press) {
        case ColumnEndsAnswer::Press::Ok:
            chosen = answer.typed.value_or(ends);
            break;
        case ColumnEndsAnswer::Press::SuggestThenOk:
            chosen = suggestion.value_or(ends);
            break;
        case ColumnEndsAnswer::Press::Cancel:
            break;
        }
        if (!chosen)
            return std::nullopt;
        return std::vector<int>{chosen->end1, chosen->end2};
    }
};
