#pragma once
// A scratch firm for a benchmark on the private server (NV_DB_SOCKET): zttables when missing, the
// firm's tables, a settings file of the run's own and the program's connection (DtMod) open on it
// as root. The database lives as long as `base`.

#include "NvTestDb.h"

#include <QSqlDatabase>
#include <QString>
#include <QWidget>
#include <QStringList>
#include <functional>
#include <memory>

bool AbrirFirmaBench(const QString& nombre, std::unique_ptr<NvTestDb>& base, QString& error);

// Runs each statement on the program's connection; the failing one is named in `error`. With
// `activar`, the firm's own company 1 and its branch 1 become the active ones afterwards.
bool CargarFilasBench(const QStringList& sql, QString& error, bool activar = true);

// Runs one statement on db; on failure `error` names it (its start) with the server's answer.
bool EjecutarSQLBench(QSqlDatabase db, const QString& sql, QString* error);

// Runs f on the modal screen once its own event loop shows it.
void AlMostrarse(std::function<void(QWidget*)> f);
