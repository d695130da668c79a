#pragma once
// Loading the provinces' monthly registries of gross-income perception and withholding rates into
// the registry schema (ztarba by default): ARBA's pair of files ("PadronRGSPer…" and
// "PadronRGSRet…", régimen P and R, merged by CUIT into one ArbaIB row) and AGIP's single file
// ("ARDJU008…") into AgipIB.
//
// Every line is checked before it counts; a bad one is reported with its file and line number and
// the import writes nothing. Each registry is loaded in one transaction that first removes the
// period it brings, so importing a month again replaces it; the registry's earlier periods are
// removed only once the new one has been committed, so a failed import leaves the last good month
// in place.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

enum class TPadronIB { Arba, Agip };

struct TResultadoPadronIB {
    TPadronIB padron = TPadronIB::Arba;
    QDate desde; // the period loaded
    qint64 lineas = 0;
};

// The files as chosen: .txt files of either registry (told apart by their first line) and .zip
// files holding them. A .rar is refused with a message: it has to be extracted first. Answers the
// registries loaded; empty, with the message shown, when nothing was loaded. A failure of one
// registry leaves the other one loaded when it had been committed.
QList<TResultadoPadronIB> ImportarPadronesIB(QSqlDatabase db, const QStringList& archivos,
    const QString& base = QStringLiteral("ZTARBA"),
    const std::function<void(const QString& texto)>& progreso = {});

// The registry a .txt file belongs to, by its first line; false when it is neither's.
bool PadronDeArchivoIB(const QString& archivo, TPadronIB& padron);

// One line of a registry file (without its line end) checked as the import checks it: the reason it
// is refused, empty when it is loaded; then fila, when given, gets the row's values as the import's
// INSERT writes them ("(…)").
QString AnalizarLineaPadronIB(TPadronIB padron, const QByteArray& linea, QString* fila = nullptr);
