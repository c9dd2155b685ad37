// SPDX-License-Identifier: GPL-3.0-or-later
#include "column_ends_dialog.h"

#include <QObject>

namespace korvane {

std::optional<ColumnEndsChoice> AskColumnEnds(UserDialogs& dialogs, const QString& heading, ColumnEndsChoice ends,
                                              int largest, std::optional<ColumnEndsChoice> suggestion)
{
    NumbersRequest request;
    // A title bar is too short for a report's name beside its buttons: the
    // name stands in the dialog itself, where it has room.
    request.title = QObject::tr("Column ends");
    request.heading = heading;
    request.fields = {{QObject::tr("End of the depth column"), ends.end1},
                      {QObject::tr("End of the cut volume column"), ends.end2}};
    request.largest = largest;
    request.fillName = QObject::tr("Suggest");
    request.noFill = QObject::tr("No column ends can be suggested for this report");
    if (suggestion)
        request.fill = std::vector<int>{suggestion->end1, suggestion->end2};
    const std::optional<std::vector<int>> answer = dialogs.AskNumbers(request);
    if (!answer || answer->size() != 2)
        return std::nullopt;
    return ColumnEndsChoice{(*answer)[0], (*answer)[1]};
}

}  // namespace korvane
