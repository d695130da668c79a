#pragma once
// What the save's tests share: a firm with a point of sale, its numerators, three companies and
// four articles (one of them a composite of two others), and a draft filled as the editor leaves it
// once the lines are entered.

#include "BorradorComprobante.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "GrabarComprobante.h"
#include "NvClusterPrueba.h"
#include "NvFirmaPrueba.h"
#include "ZtWinReg.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <tuple>

inline constexpr int kCliente = 300; // keeps a current account
inline constexpr int kConsumidor = 301; // a final consumer without account
inline constexpr int kProveedor = 302;

inline QStringList FirmaGrabacion()
{
    return {
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase, Estado) "
                       "VALUES (1, 1, '0001', 1, 20)"),
        QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES "
                       "(1, 12, 40), (1, 13, 100), (1, 19, 50), (1, 6, 7), (1, 25, 60), (1, 81, 1), (1, 85, 3), (1, 201, 9)"),
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CodCondIVA, "
                       "CUIT, CuentaCC, Estado) VALUES (%1, 1, 1, 'CLI', 'Cliente con cuenta', 'C', 2, '20123456786', "
                       "TRUE, 20), (%2, 1, 1, 'CF', 'Consumidor', 'C', 1, '', FALSE, 20), "
                       "(%3, 1, 1, 'PRO', 'Proveedor', 'P', 2, '30712345671', TRUE, 20)")
            .arg(kCliente)
            .arg(kConsumidor)
            .arg(kProveedor),
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, ManejaStock, "
                       "Estado) VALUES (1, 1, 'A1', 'Tornillo', 1, TRUE, 20), (2, 1, 'A2', 'Tuerca', 1, TRUE, 20), "
                       "(3, 1, 'KIT', 'Kit de armado', 8, TRUE, 20), (4, 1, 'A4', 'Arandela', 1, TRUE, 20)"),
        QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) "
                       "VALUES (1, 3, 1, 2, 20), (1, 3, 4, 5, 20)"),
    };
}

// The draft's header for the type and company, and its lines (article, quantity, unit net price)
// at 21 % VAT with the totals they make. condPago: the payment-condition class already chosen.
inline bool LlenarBorradorPrueba(QSqlDatabase db, qint64 idCompTmp, int tipo, int empresa,
    const QList<std::tuple<int, double, double>>& lineas, int condPago)
{
    double neto = 0;
    int n = 0;
    for (const auto& [art, cant, precio] : lineas) {
        ++n;
        neto += cant * precio;
        if (!EjecutaSQL(db, QStringLiteral("prueba"),
                QStringLiteral(
                    "INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Entidad, Id_Sucursal, Id_PtoVta, NroRenglon, "
                    "Id_Articulo, CodigoArticulo, Descripcion, TipoArticulo, Cantidad, CantTotal, Piezas, "
                    "ImportePantallaunitario, ImportePantalla, TotalSinImpuestoIncluido, ImporteNetoGravadoBase, "
                    "Id_TasaIVA, PorcAlicuotaIVA, ImporteIVABase, CostoNeto, DivisaArticulo, AfectaStock, Estado) "
                    "SELECT %1, 1, 1, 1, %2, A.Id_Articulo, A.Codigo, A.Descripcion, A.TipoArticulo, %3, %3, 1, %4, "
                    "%3 * %4, %3 * %4, %3 * %4, 5, 21, %3 * %4 * 0.21, 10, 'P', TRUE, 20 FROM Articulos AS A "
                    "WHERE A.Id_Articulo = %5")
                    .arg(idCompTmp)
                    .arg(n)
                    .arg(cant)
                    .arg(precio)
                    .arg(art)))
            return false;
    }
    const double iva = neto * 0.21;
    return EjecutaSQL(db, QStringLiteral("prueba"),
        QStringLiteral(
            "UPDATE TMP_Comprobante AS T, Empresas AS E SET T.Tipo = %1, T.Id_PtoVta = 1, T.NroPtoVta = '0001', "
            "T.Id_Empresa = E.Id_Empresa, T.CodEmpresa = E.Codigo, T.EmpresaNombre = E.Nombre, "
            "T.CodCondIVA = E.CodCondIVA, T.CUIT = E.CUIT, T.TipoDocEmpresa = 80, T.DivisaComprobante = 'P', "
            "T.CotizacionDivisaComprobante = 1, T.Fecha_y_Hora = '2025-05-02 10:00:00', T.VENCE = '2025-05-02', "
            "T.PorcIVA5 = 21, T.BaseImpIVA5 = %2, T.ImporteIVA5 = %3, T.NetoGravadoFinal = %2, "
            "T.TotalSinIVAIncluidoFinal = %2, T.ImporteIVAFinal = %3, T.TotalFinal = %2 + %3, "
            "T.TotalPantalla = %2 + %3, T.TipoCondPagoSeleccionado = %4, T.Id_CondicionPago = 1, T.Saldo_CtaCte = 0, "
            "T.Responsable = 'prueba' WHERE T.Id_TmpComp = %5 AND E.Id_Empresa = %6")
            .arg(tipo)
            .arg(neto)
            .arg(iva)
            .arg(condPago)
            .arg(idCompTmp)
            .arg(empresa));
}

// The firm the save's tests share, made and connected: own company 1 (responsible, with its CUIT)
// and branch 1 in pesos active, the settings file of the firm's folder, the companies' module, the
// document types, the treasury's slots and the rows of FirmaGrabacion. False with the reason in
// error.
inline bool PrepararFirmaGrabacion(NvFirmaPrueba& firma, QString& error)
{
    if (!firma.crear()) {
        error = firma.error();
        return false;
    }
    FijarArchivoIni(firma.archivo(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
    if (!firma.insertarFirma(1)) {
        error = firma.error();
        return false;
    }
    firma.ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 2, NroCUIT = '30123456781'"));
    firma.ejecutar(QStringLiteral("UPDATE Sucursales SET Moneda = 'P'"));
    if (!firma.conectarDtMod() || !firma.activar(1, 1)) {
        error = QStringLiteral("la firma no se pudo conectar");
        return false;
    }
    CreaDtModEmpresas();
    InicTiposComprobantes(2);
    RegistrarTesoreria();
    for (const QString& sql : FirmaGrabacion())
        firma.ejecutar(sql);
    return true;
}

// A started draft of the kind for the company, as the editor leaves it once the lines are entered:
// warehouses 1, the scripted answers (guion, owned by the editor) and the draft filled by
// LlenarBorradorPrueba. Null when it could not be made.
inline std::unique_ptr<TEditorFacturador> BorradorGrabacionPrueba(QSqlDatabase db, TFacturador kind, int tipo,
    int empresa, const QList<std::tuple<int, double, double>>& lineas, int condPago, TInteraccionGuion*& guion)
{
    auto ed = std::make_unique<TEditorFacturador>(kind);
    ed->leerSucursal();
    if (!ed->CreaComprobanteTmp())
        return nullptr;
    auto g = std::make_unique<TInteraccionGuion>();
    guion = g.get();
    ed->setInteraccion(std::move(g));
    ed->InicializoComp = true;
    ed->IdDepositoIN = 1;
    ed->IdDepositoOUT = 1;
    ed->Emp.IdEmpresa = empresa;
    ed->Emp.Nombre = QStringLiteral("Empresa %1").arg(empresa);
    if (!LlenarBorradorPrueba(db, ed->IdCompTmp, tipo, empresa, lineas, condPago))
        return nullptr;
    return ed;
}

// A workstation saving invoices on account, each from a new draft; it prints each legal number.
inline NvEscrituraCluster TareasGrabacion(const NvPuestoCluster& p)
{
    if (p.tarea != QLatin1String("facturas"))
        return {};
    CreaDtModEmpresas();
    InicTiposComprobantes(2);
    RegistrarTesoreria();
    return [](int) {
        TEditorFacturador ed(TFFactArticulos);
        ed.leerSucursal();
        ed.MuestraDlgs = false;
        ed.ShowForm = false;
        if (!ed.CreaComprobanteTmp())
            return false;
        ed.InicializoComp = true;
        ed.IdDepositoOUT = 1;
        ed.Emp.IdEmpresa = kCliente;
        const bool ok = LlenarBorradorPrueba(DtMod->MyConnection(), ed.IdCompTmp, 13, kCliente, { { 1, 1, 10 } }, 2)
            && GrabarComprobante();
        if (ok)
            std::printf("%s\n",
                qPrintable(ValorSQL(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1")
                                        .arg(ed.IdUltCompGenerado),
                    QStringLiteral("prueba"), QStringLiteral("numero"))
                               .toString()));
        std::fflush(stdout);
        BorrarComprobanteTmp();
        return ok;
    };
}
