#pragma once
// What the two saves of the selections dialog share: a write that must find its row, and
// the report of a save that failed and was rolled back.

#include <QList>
#include <QString>
#include <exception>

#include "platform/db/Value.h"
#include "selections/SelectionState.h"

// Runs a write that must change exactly one row: a row that is not there fails the
// transaction with the no-current-record error.
void ExecuteOneRow(const QString& sql, const QList<vdb::Value>& params);

// The beep and the box of a failed save (the duplicate-key box for error 3022, else the
// standard error box); answers the outcome to report.
SaveOutcome ReportFailedSave(const std::exception& e);
