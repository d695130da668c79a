#pragma once
// The batch writes of the electronic collection workstations, shared by the single-server test
// (two workstations on one server) and the cluster test (one per node). The datum is the medium;
// the documents are the fixture's instalments kLoteDocPrimero … + kLoteDocCantidad - 1, all dated
// March 2024.
//
// Task "lotes": write i of workstation s makes a batch of three neighbouring documents, starting at
// document 2i + s - 1 (so the two workstations ask for overlapping documents at every step), and
// prints "lote NRO IDS" or "sin comprobantes".

#include "MediosCobrosElectronicos.h"
#include "NvClusterPrueba.h"

#include <QDate>
#include <QVariant>
#include <cstdio>
#include <functional>

inline constexpr int kLoteDocPrimero = 7301;
inline constexpr int kLoteDocCantidad = 40;
inline constexpr int kLotesPorPuesto = 15;

// The fixture's instalments for the task (the medium is the caller's).
inline QString InsertCuotasLotes()
{
    QStringList filas;
    for (int i = 0; i < kLoteDocCantidad; ++i)
        filas << QStringLiteral(
            "(%1, 1, 1, 39, '%2', '2024-03-05', '2024-03-10', 900, 'C-000900', 'Cliente', 100, 110, 2)")
                     .arg(kLoteDocPrimero + i)
                     .arg(i + 1);
    return QStringLiteral(
               "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, "
               "NroComprobante, "
               "Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, Total, TotalVto, Estado) VALUES ")
        + filas.join(QStringLiteral(", "));
}

inline NvEscrituraCluster TareasLotes(const NvPuestoCluster& p)
{
    if (p.tarea != QLatin1String("lotes"))
        return {};
    return [p](int i) {
        QStringList ids;
        for (int k = 0; k < 3; ++k)
            ids << QString::number(kLoteDocPrimero + (2 * i + p.semilla - 1 + k) % kLoteDocCantidad);
        TLoteGenerado lote;
        switch (GenerarLoteMedioCobro(p.dato, QDate(2024, 3, 1), ids.join(u','), lote)) {
        case TResultadoLote::Generado: {
            QString ids;
            ArmaWIdsCompINFromLote(lote.IdLote, ids);
            std::printf("lote %d %s\n", lote.NroLote, qPrintable(ids));
            return true;
        }
        case TResultadoLote::SinComprobantes:
            std::printf("sin comprobantes\n");
            return true;
        case TResultadoLote::Fallido:
            break;
        }
        return false;
    };
}

// What the batches of the medium break, read through lector (one statement a value): a document
// in two live batches, a number given twice or skipped, a batch without documents, or a next
// number that does not follow the last batch. Empty when nothing.
inline QString DesvioLotes(const std::function<QVariant(const QString&)>& lector, int idMedio)
{
    const QString m = QString::number(idMedio);
    QStringList desvios;
    const int lotes = lector(
        "SELECT COUNT(*) FROM MediosCobrosElectronicosLotes WHERE Estado = 20 AND Id_McElectronico = " + m)
                          .toInt();
    if (lector("SELECT COUNT(*) - COUNT(DISTINCT Id_Comprobante) FROM MediosCobrosElectLotesComprobantes "
               "WHERE Estado = 20")
            .toInt()
        != 0)
        desvios << QStringLiteral("documento en dos lotes");
    if (lector("SELECT COUNT(DISTINCT NroLote) = COUNT(*) AND MIN(NroLote) = 1 AND MAX(NroLote) = COUNT(*) "
               "FROM MediosCobrosElectronicosLotes WHERE Id_McElectronico = "
            + m)
            .toInt()
        != 1)
        desvios << QStringLiteral("numeros repetidos o salteados");
    if (lector(
            "SELECT COUNT(*) FROM MediosCobrosElectronicosLotes AS L WHERE NOT EXISTS (SELECT 1 FROM "
            "MediosCobrosElectLotesComprobantes AS C WHERE C.Id_McElectronicoLote = L.Id_McElectronicoLote)")
            .toInt()
        != 0)
        desvios << QStringLiteral("lote sin documentos");
    if (lector("SELECT ProxNroLote FROM MediosCobrosElectronicos WHERE Id_McElectronico = " + m).toInt()
        != lotes + 1)
        desvios << QStringLiteral("proximo numero");
    return desvios.join(QStringLiteral(", "));
}
