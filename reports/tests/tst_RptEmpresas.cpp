// Company-oriented reports: the last purchase or sale of each company, the operations by company,
// the totals by article category, the company listing and the company ranking, checked on the
// laid-out rows and totals against a firm database. Fixture (own company 1, branch 1; dollars
// worth 200; sales ten days ago, purchases thirty and sixty days ago):
//   customers 11 "C01" Almacén Norte (seller V01), 12 "C02" Bazar Sur (seller V01), 13 "9" Nueve,
//   14 "10" Diez, 19 "C09" Cero Ventas; 15 "C05" Inactiva and 16 "C06" Borrada (seller V01);
//   suppliers 17 "P01" Proveedor Uno, 18 "P02" Proveedor Dos; seller 21 "V01" (category 5).
//   sales (kind, company: lines):
//     FactA C01: 10 × 100.00 (cost 60.00); NCr-A C01: −1 × 100.00 (cost 60.00);
//     FactA C02 in dollars at 200: 1 × 5.00 (cost 3.00); FactA 9: 1 × 500.00 (cost 100.00);
//     FactA 10: 1 × 500.00 (cost 300.00); FactA C09: 1 line of price and cost 0;
//     FactA of own company 2 for C01.
//   purchases of P01: Cpr-A 7 sixty days ago, Cpr-A 8 thirty days ago in dollars at 200 with
//   2 × 10.00 less 10 %, category 3.
//   current account of C01: entries on 2026-01-05 and 2026-02-10, an annulled one on 2026-03-01
//   and one of own company 2 on 2026-04-01.

#include "DtMod.h"
#include "EmpresasRpt.h"
#include "EmpresasRptCompraVenta.h"
#include "EmpresasRptRanking.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "ReporteListado.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"
#include "qmkNumero.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

namespace {

// The firm's today is the server's (its session runs on the firm's time zone), not this machine's.
QDate hoy()
{
    return GetFechaHoraServidor().date();
}

QString importe(double v)
{
    return TextoImporteReporte(v);
}

QString precio(double v)
{
    const QString m = GetFormatoPrecio();
    return m.isEmpty() ? importe(v) : FormatFloat(m, v);
}

void guardarParaVer(const TReporteCompuesto& r, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (!carpeta.isEmpty())
        GuardarReportePdf(r, carpeta + u'/' + nombre + QStringLiteral(".pdf"));
}

QStringList textos(const TReporteCompuesto& r, const QString& nombre)
{
    QStringList t;
    for (const TPaginaReporte& p : r.paginas)
        t << p.Textos(nombre);
    return t;
}

QString ultimo(const TReporteCompuesto& r, const QString& nombre)
{
    const QStringList t = textos(r, nombre);
    return t.isEmpty() ? QString() : t.last();
}

QString fechaSql(int diasAtras)
{
    return hoy().addDays(-diasAtras).toString(QStringLiteral("''yyyy-MM-dd''"));
}

} // namespace

class TstRptEmpresas : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_rptempresas"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    QList<TReporteCompuesto> m_vistos;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Both statements give the same rows in the same order, value by value (numbers to the cent).
    void comparar(const QStringList& joins, const QString& funciones, int filas)
    {
        QSqlQuery a(m_db.db()), b(m_db.db());
        QVERIFY2(a.exec(joins.join(u'\n')), qPrintable(a.lastError().text() + joins.join(u'\n')));
        QVERIFY2(b.exec(funciones), qPrintable(b.lastError().text() + funciones));
        QCOMPARE(a.size(), filas);
        QCOMPARE(b.size(), filas);
        const QSqlRecord rb = b.record();
        while (b.next()) {
            QVERIFY(a.next());
            for (int c = 0; c < rb.count(); ++c) {
                QVERIFY2(a.record().indexOf(rb.fieldName(c)) >= 0, qPrintable(rb.fieldName(c)));
                const QVariant va = a.value(rb.fieldName(c)), vb = b.value(c);
                if (vb.typeId() == QMetaType::Double)
                    QVERIFY2(qAbs(va.toDouble() - vb.toDouble()) < 0.005,
                        qPrintable(rb.fieldName(c)
                            + QStringLiteral(": %1 %2").arg(va.toDouble()).arg(vb.toDouble())));
                else
                    QCOMPARE(va.toString().trimmed(), vb.toString().trimmed());
            }
        }
    }

    static TParamRanking paramRanking()
    {
        TParamRanking p;
        p.Desde = hoy().addDays(-90);
        p.Hasta = hoy();
        p.Clases = SetOfClasesEmpresas { 'C' };
        p.Rubros = QStringLiteral("1,2,3");
        p.RubrosRango = QStringLiteral("1-3");
        p.Tipos = QStringLiteral("12,18");
        return p;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(1);
        ejecutar(QStringLiteral("UPDATE Divisas SET Valor = 200 WHERE Codigo = 'D'"));
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas_Categorias (Id_Categoria, Categoria) VALUES (4, 'Mayoristas'), "
            "(5, 'Mostrador')"));
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Telefono, "
            "Direccion, "
            "Localidad, Provincia, Contacto, Id_Vendedor, CodigoVendedor, Id_Categoria, FechaCreacion, "
            "Estado) VALUES "
            "(11, 1, 1, 'C01', 'Almacén Norte', 'C', '341-1', 'Mitre 1', 'Rosario', 'Santa Fe', 'Marta', 21, "
            "'V01', 4, "
            "'2025-01-02', 20),"
            "(12, 1, 1, 'C02', 'Bazar Sur', 'C', '', '', '', '', '', 21, 'V01', 0, '2025-01-03', 20),"
            "(13, 1, 1, '9', 'Nueve', 'C', '', '', '', '', '', NULL, '', 0, NULL, 20),"
            "(14, 1, 1, '10', 'Diez', 'C', '', '', '', '', '', NULL, '', 0, NULL, 20),"
            "(19, 1, 1, 'C09', 'Cero Ventas', 'C', '', '', '', '', '', NULL, '', 0, NULL, 20),"
            "(15, 1, 1, 'C05', 'Inactiva', 'C', '', '', '', '', '', 21, 'V01', 0, NULL, 21),"
            "(16, 1, 1, 'C06', 'Borrada', 'C', '', '', '', '', '', 21, 'V01', 0, NULL, 22),"
            "(17, 1, 1, 'P01', 'Proveedor Uno', 'P', '', '', '', '', '', NULL, '', 0, NULL, 20),"
            "(18, 1, 1, 'P02', 'Proveedor Dos', 'P', '', '', '', '', '', NULL, '', 0, NULL, 20),"
            "(21, 1, 1, 'V01', 'Vendedor Uno', 'V', '', '', '', '', '', NULL, '', 5, NULL, 20)"));
        // id, own company, kind, number, days ago, company, currency, rate
        struct Doc {
            int id, entidad, tipo, numero, dias, empresa;
            char divisa;
            int cotizacion;
        };
        const Doc docs[] = {
            { 1, 1, 12, 1, 10, 11, 'P', 1 },
            { 2, 1, 18, 1, 10, 11, 'P', 1 },
            { 3, 1, 12, 2, 10, 12, 'D', 200 },
            { 4, 1, 12, 3, 10, 13, 'P', 1 },
            { 5, 1, 12, 4, 10, 14, 'P', 1 },
            { 6, 1, 12, 5, 10, 19, 'P', 1 },
            { 7, 2, 12, 6, 10, 11, 'P', 1 },
            { 49, 1, 26, 7, 60, 17, 'P', 1 },
            { 50, 1, 26, 8, 30, 17, 'D', 200 },
        };
        QStringList filas;
        for (const Doc& d : docs)
            filas << QStringLiteral(
                "(%1, %2, 1, 1, %3, '0001', '%4', %5, %6, (SELECT Codigo FROM Empresas WHERE "
                "Id_Empresa = %6), (SELECT Nombre FROM Empresas WHERE Id_Empresa = %6), '%7', %8, 2)")
                         .arg(d.id)
                         .arg(d.entidad)
                         .arg(d.tipo)
                         .arg(d.numero)
                         .arg(fechaSql(d.dias))
                         .arg(d.empresa)
                         .arg(QChar::fromLatin1(d.divisa))
                         .arg(d.cotizacion);
        ejecutar(
            QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                           "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, "
                           "NombreEmpresa, Divisa, CotizacionDivisa, Estado) VALUES ")
            + filas.join(u','));
        // document, kind, days ago, company, quantity, price, cost, discount, currency, rate, category
        ejecutar(QStringLiteral(
            "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, NroDeRenglon, "
            "TipoComprobante, "
            "Fecha, Id_Empresa, Id_Vendedor, CodigoArticulo, DescripcionArticulo, Cantidad, Precio, "
            "PrecioCosto, "
            "Descuento, Divisa, CotizacionDivisa, Rubro, Estado) VALUES "
            "(1, 1, 1, 1, 1, 12, %1, 11, 21, 'A1', 'Tornillo', 10, 100, 60, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 2, 1, 18, %1, 11, 21, 'A1', 'Tornillo', -1, 100, 60, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 3, 1, 12, %1, 12, 21, 'A2', 'Tuerca', 1, 5, 3, 0, 'D', 200, 2, 20),"
            "(1, 1, 1, 4, 1, 12, %1, 13, NULL, 'A1', 'Tornillo', 1, 500, 100, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 5, 1, 12, %1, 14, NULL, 'A1', 'Tornillo', 1, 500, 300, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 6, 1, 12, %1, 19, NULL, 'A3', 'Regalo', 1, 0, 0, 0, 'P', 1, 1, 20),"
            "(2, 1, 1, 7, 1, 12, %1, 11, 21, 'A1', 'Tornillo', 1, 77, 7, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 50, 1, 26, %2, 17, NULL, 'A4', 'Chapa', 2, 10, 7, 10, 'D', 200, 3, 20)")
                     .arg(fechaSql(10), fechaSql(30)));
        ejecutar(QStringLiteral(
            "INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_Empresa, Fecha, Importe, Estado) VALUES "
            "(1, 1, 11, '2026-01-05', 10, 20), (1, 1, 11, '2026-02-10', 10, 20), (1, 1, 11, '2026-03-01', "
            "10, 3),"
            "(2, 1, 11, '2026-04-01', 10, 20)"));
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.FiltraSisXEntActiva = true;
        UsuarioActivo.FiltraSisXSucActiva = true;
        FijarVistaPreviaReportes([this](const TReporteCompuesto& r) { m_vistos << r; });
    }
    void cleanupTestCase()
    {
        FijarVistaPreviaReportes(nullptr);
        UsuarioActivo = TRUsuario {};
        m_firma.liberar();
    }
    void init()
    {
        m_msj.limpiar();
        m_vistos.clear();
    }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The joins and the grouped derived tables give, row by row, what the stored functions and the
    // sub-selects per row give.
    void joinIgualAFunciones()
    {
        TParamUltCompraVenta u;
        u.Tipos = QStringLiteral("12,18,26");
        const QString ultimo
            = QStringLiteral("(SELECT F.Id_Comprobante FROM Facturas AS F WHERE F.Id_Empresa = "
                             "E.Id_Empresa AND F.TipoComprobante IN (12,18,26) AND NOT(F.Estado = 3) "
                             "AND NOT(F.Estado = 22) AND F.Id_Entidad = 1 ORDER BY F.Id_Comprobante "
                             "DESC LIMIT 1)");
        comparar(SqlUltCompraVenta(u),
            QStringLiteral(
                "SELECT E.Codigo, E.Nombre, %1 AS Id, (SELECT Fecha FROM Facturas WHERE Id_Comprobante = %1) "
                "AS Fecha, CAST((DATEDIFF((SELECT Fecha FROM Facturas WHERE Id_Comprobante = %1), CURDATE()) "
                "* -1) AS CHAR(10)) AS Dias, GetNombreAbrevYNroLegalComprobante(%1) AS "
                "TipoYNroComprobanteLegal FROM Empresas AS E WHERE NOT(E.Estado = 3) AND NOT(E.Estado = 22) "
                "AND E.Id_Entidad = 1 AND E.Id_Sucursal = 1 ORDER BY Fecha DESC, E.Nombre")
                .arg(ultimo),
            9);

        TParamTotalesRubros t;
        t.Desde = hoy().addDays(-90);
        t.Hasta = hoy();
        t.Rubros = QStringLiteral("1,2,3");
        t.Tipos = QStringLiteral("12,18,26");
        comparar(SqlTotalesRubros(t),
            QStringLiteral(
                "SELECT v.Rubro, GetNombreRubroArticulo(v.Rubro) AS NombreRubroStr, SUM(v.Cantidad) AS "
                "TotalCantidad, "
                "IF(EsComprobanteDeCompra(v.TipoComprobante),SUM(v.Precio*v.Cantidad), "
                "SUM(v.PrecioCosto*v.Cantidad)) "
                "AS TotalCosto, "
                "SUM(AplicarDescuentosVenta((v.Precio*v.CotizacionDivisa),v.Descuento,v.DescuentoTotal)"
                "*v.Cantidad) AS TotalPrecio, "
                "SUM(AplicarDescuentosVenta((v.Precio*v.CotizacionDivisa),v.Descuento,"
                "v.DescuentoTotal)*v.Cantidad) "
                "-IF(EsComprobanteDeCompra(v.TipoComprobante),SUM((Precio*v.Cotizacion"
                "Divisa)*Cantidad),SUM((PrecioCosto*v.CotizacionDivisa)*Cantidad)) AS TotalDiferencia FROM "
                "VENTAS as v "
                "WHERE v.Fecha >= %1 AND v.Rubro IN (1,2,3) AND v.TipoComprobante IN (12,18,26) AND "
                "NOT(v.Estado = 3) "
                "AND NOT(v.Estado = 22) AND v.Id_Entidad = 1 AND v.Id_Sucursal = 1 GROUP BY v.Rubro ORDER BY "
                "v.Rubro")
                .arg(fechaSql(90)),
            3);

        TParamEmpresasRpt e;
        e.PorVendedor = true;
        e.PorNombre = true;
        e.Vendedor.IdEmpresa = 21;
        comparar(SqlEmpresasRpt(e),
            QStringLiteral(
                "SELECT Id_Empresa, Codigo, Nombre, GetCodEmpresaXId(Id_Vendedor) AS CodVendedor, "
                "GetCategoriaEmpresa(Id_Categoria) AS CategoriaEmp, (SELECT C.Fecha FROM CCEmpre AS C WHERE "
                "C.Id_Empresa = Empresas.Id_Empresa AND NOT(C.Estado = 3) AND NOT(C.Estado = 22) AND "
                "C.Id_Entidad = 1 ORDER BY C.Fecha DESC LIMIT 1) AS UltCtaCte FROM Empresas WHERE Estado = "
                "20 "
                "AND Id_Entidad = 1 AND Id_Sucursal = 1 AND Id_Vendedor = 21 ORDER BY Nombre"),
            2);

        // The grouped ranking against the net price of the stored function.
        const TParamRanking r = paramRanking();
        comparar(SqlRanking(r),
            QStringLiteral(
                "SELECT EMP.Id_Empresa, EMP.Codigo, EMP.Nombre, "
                "SUM(AplicarDescuentosVenta((VEN.PRECIO*ven.CotizacionDivisa),VEN.Descuento,VEN."
                "DescuentoTotal)*VEN."
                "CANTIDAD) AS ImpTotVen, SUM((VEN.PRECIOCOSTO*ven.CotizacionDivisa)*VEN.CANTIDAD) AS "
                "ImpTotCost, "
                "-((sum((VEN.PRECIOCOSTO*ven.CotizacionDivisa)*VEN.CANTIDAD) "
                "/sum(AplicarDescuentosVenta((VEN.PRECIO*"
                "ven.CotizacionDivisa),VEN.Descuento,VEN.DescuentoTotal) *VEN.CANTIDAD))*100-100) AS "
                "Porcentaje "
                "FROM EMPRESAS AS EMP, VENTAS AS VEN WHERE (VEN.Id_Empresa = EMP.Id_Empresa) "
                "AND (VEN.Precio<>0 OR VEN.PrecioCosto<>0) AND VEN.TipoComprobante IN (12,18) AND VEN.Rubro "
                "IN (1,2,3) "
                "AND VEN.Fecha >= %1 AND EMP.Clase IN ('C') AND NOT(VEN.Estado = 3) AND NOT(VEN.Estado = 22) "
                "AND VEN.Id_Entidad = 1 AND VEN.Id_Sucursal = 1 AND NOT(EMP.Estado = 22) AND EMP.Id_Entidad "
                "= 1 "
                "AND EMP.Id_Sucursal = 1 GROUP BY EMP.Id_Empresa ORDER BY CompletarCodigo(Codigo)")
                .arg(fechaSql(90)),
            4);
    }

    // With the companies without movements: the figures the former script per company stored (cut
    // to two decimals, zeros and margin 0 without lines), company by company.
    void rankingSinMovimientosComoPorEmpresa()
    {
        TParamRanking p = paramRanking();
        p.SinMovimientos = true;
        QSqlQuery q(m_db.db());
        QVERIFY2(q.exec(SqlRanking(p).join(u'\n')), qPrintable(q.lastError().text()));
        QCOMPARE(q.size(), 6);
        while (q.next()) {
            QSqlQuery e(m_db.db());
            QVERIFY(e.exec(QStringLiteral(
                "SELECT "
                "SUM(AplicarDescuentosVenta((VEN.PRECIO*ven.CotizacionDivisa),VEN.Descuento,VEN."
                "DescuentoTotal)"
                "*VEN.CANTIDAD), SUM((VEN.PRECIOCOSTO*ven.CotizacionDivisa)*VEN.CANTIDAD) FROM VENTAS AS VEN "
                "WHERE (VEN.Id_Empresa = %1) AND (VEN.Precio<>0 OR VEN.PrecioCosto<>0) AND "
                "VEN.TipoComprobante IN (12,18) "
                "AND VEN.Rubro IN (1,2,3) AND VEN.Fecha >= %2 AND NOT(VEN.Estado = 3) AND NOT(VEN.Estado = "
                "22) "
                "AND VEN.Id_Entidad = 1 GROUP BY VEN.Id_Empresa")
                               .arg(q.value(0).toInt())
                               .arg(fechaSql(90))));
            double venta = 0, costo = 0, margen = 0;
            if (e.next()) {
                venta = e.value(0).toDouble();
                costo = e.value(1).toDouble();
                margen = venta == 0 ? 0 : -((costo / venta) * 100 - 100);
            }
            const QString empresa = q.value(QStringLiteral("Nombre")).toString();
            QCOMPARE(q.value(QStringLiteral("ImpTotVen")).toDouble(), TruncarDecimales(2, venta));
            QCOMPARE(q.value(QStringLiteral("ImpTotCost")).toDouble(), TruncarDecimales(2, costo));
            QCOMPARE(q.value(QStringLiteral("Diferencia")).toDouble(), TruncarDecimales(2, venta - costo));
            QVERIFY2(
                qAbs(q.value(QStringLiteral("Porcentaje")).toDouble() - TruncarDecimales(2, margen)) < 1e-9,
                qPrintable(empresa));
        }
    }

    // Orders: code 9 before 10; equal sales in name order; without movements after every positive
    // amount, in name order; the dollar sale at its rate, the credit note lowering sales; shares
    // adding up to 100 %.
    void ranking_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<bool>("sinMovimientos");
        QTest::addColumn<QStringList>("nombres");
        QTest::newRow("codigo") << QStringLiteral("Código") << false
                                << QStringList { QStringLiteral("Nueve"), QStringLiteral("Diez"),
                                       QStringLiteral("Almacén Norte"), QStringLiteral("Bazar Sur") };
        QTest::newRow("nombre") << QStringLiteral("Nombre") << false
                                << QStringList { QStringLiteral("Almacén Norte"), QStringLiteral("Bazar Sur"),
                                       QStringLiteral("Diez"), QStringLiteral("Nueve") };
        QTest::newRow("ventas") << QStringLiteral("TotVta") << false
                                << QStringList { QStringLiteral("Bazar Sur"), QStringLiteral("Almacén Norte"),
                                       QStringLiteral("Diez"), QStringLiteral("Nueve") };
        QTest::newRow("ventas sin movimientos")
            << QStringLiteral("TotVta") << true
            << QStringList { QStringLiteral("Bazar Sur"), QStringLiteral("Almacén Norte"),
                   QStringLiteral("Diez"), QStringLiteral("Nueve"), QStringLiteral("Cero Ventas"),
                   QStringLiteral("Inactiva") };
        QTest::newRow("diferencia sin movimientos")
            << QStringLiteral("Diferencia") << true
            << QStringList { QStringLiteral("Bazar Sur"), QStringLiteral("Nueve"),
                   QStringLiteral("Almacén Norte"), QStringLiteral("Diez"), QStringLiteral("Cero Ventas"),
                   QStringLiteral("Inactiva") };
        QTest::newRow("margen") << QStringLiteral("Porcentaje") << false
                                << QStringList { QStringLiteral("Nueve"), QStringLiteral("Almacén Norte"),
                                       QStringLiteral("Bazar Sur"), QStringLiteral("Diez") };
    }
    void ranking()
    {
        QFETCH(QString, orden);
        QFETCH(bool, sinMovimientos);
        QFETCH(QStringList, nombres);
        TParamRanking p = paramRanking();
        p.Orden = orden;
        p.SinMovimientos = sinMovimientos;
        int filas = 0;
        const TReporteCompuesto r = ComponerRanking(p, false, true, &filas);
        guardarParaVer(
            r, QStringLiteral("ranking_") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        QCOMPARE(textos(r, QStringLiteral("Nombre")), nombres);
        // Sales 900.00 (1,000.00 less the credit note), 1,000.00 (5.00 at 200), 500.00 and 500.00.
        QCOMPARE(ultimo(r, NombresListado::TotalFinal + QStringLiteral("ImpTotVen")), importe(2900));
        QCOMPARE(ultimo(r, NombresListado::TotalFinal + QStringLiteral("ImpTotCost")),
            importe(540 + 600 + 100 + 300));
        QCOMPARE(ultimo(r, NombresListado::TotalFinal + QStringLiteral("PorcIncidencia")),
            importe(100) + QStringLiteral(" %"));
        QCOMPARE(ultimo(r, QStringLiteral("TotalPorcentaje")),
            importe((2900.0 - 1540) / 2900 * 100) + QStringLiteral(" %"));
        const int bazar = nombres.indexOf(QStringLiteral("Bazar Sur"));
        QCOMPARE(textos(r, QStringLiteral("ImpTotVen"))[bazar], importe(1000));
        QCOMPARE(textos(r, QStringLiteral("PorcIncidencia"))[bazar],
            importe(1000.0 / 2900 * 100) + QStringLiteral(" %"));
    }

    // Without the cost permission only code, name, address, telephone, sales and shares are laid out;
    // the dashboard's form ranks every company with sales of the kinds, largest first.
    void rankingSinCostosYPeriodo()
    {
        TParamRanking p = ParamRankingPeriodo(
            SetOfTipoComprobante { 12 }, hoy().addDays(-30), hoy());
        int filas = 0;
        const TReporteCompuesto r = ComponerRanking(p, true, false, &filas);
        QCOMPARE(textos(r, QStringLiteral("Nombre")),
            (QStringList { QStringLiteral("Almacén Norte"), QStringLiteral("Bazar Sur"),
                QStringLiteral("Diez"), QStringLiteral("Nueve") }));
        for (const char* c : { "ImpTotCost", "Diferencia", "Porcentaje", "TotalPorcentaje" }) {
            QVERIFY2(textos(r, QLatin1String(c)).isEmpty(), c);
            QVERIFY2(textos(r, NombresListado::TotalFinal + QLatin1String(c)).isEmpty(), c);
        }
        QVERIFY(!textos(r, QStringLiteral("PorcIncidencia")).isEmpty());
        QCOMPARE(r.paginas.first().Texto(NombresListado::TituloEtiqueta),
            QStringLiteral("Ranking de Empresas entre ") + QLocale().toString(p.Desde, QLocale::ShortFormat)
                + QStringLiteral(" - ") + QLocale().toString(p.Hasta, QLocale::ShortFormat));
    }

    // The ranking's screen: the grid and the totals bar, without cost columns for who may not see them.
    void rankingPantalla()
    {
        QString barra;
        alAbrirse([&barra](QDialog* d) {
            capturarVentana(d, QStringLiteral("ranking"));
            QStringList t;
            for (const char* n : { "LblTotal", "LblTotalVentas", "LblTotalCostos", "LblTotalPorcentaje" })
                if (auto* l = d->findChild<QLabel*>(QLatin1String(n)))
                    t << l->text();
            barra = t.join(u'|');
            QVERIFY(d->width() >= 800 && d->height() >= 600);
            pulsar(d, Qt::Key_Escape);
        });
        AbrirEmpresasRptRankingPeriodo(
            SetOfTipoComprobante { 12, 18 }, hoy().addDays(-30), hoy());
        // The fixture's user holds no cost permission.
        QCOMPARE(barra, QStringLiteral("Total :|") + importe(2900));
    }

    // "Comprados": every supplier with its last purchase, 30 days ago; one without purchases last.
    void ultimaCompra()
    {
        TParamUltCompraVenta p;
        p.Tipos = QStringLiteral("26");
        p.TituloTipos = QStringLiteral("Comprados");
        p.Clases = SetOfClasesEmpresas { 'P' };
        int filas = 0;
        const TReporteCompuesto r = ComponerUltCompraVenta(p, &filas);
        guardarParaVer(r, QStringLiteral("ultima_compra"));
        QCOMPARE(filas, 2);
        const TPaginaReporte& pg = r.paginas.first();
        QCOMPARE(pg.Textos(QStringLiteral("Nombre")),
            (QStringList { QStringLiteral("Proveedor Uno"), QStringLiteral("Proveedor Dos") }));
        QCOMPARE(pg.Textos(QStringLiteral("Dias")), (QStringList { QStringLiteral("30"), QString() }));
        QCOMPARE(pg.Textos(QStringLiteral("Fecha")).first(),
            hoy().addDays(-30).toString(QStringLiteral("dd/MM/yy")));
        QCOMPARE(pg.Texto(NombresListado::TituloEtiqueta), QStringLiteral("Ultimas operaciones Comprados"));
    }

    // Sales in pesos and dollars: the information, then two previews, each with only its
    // currency's companies and lines and its own totals.
    void operacionesPorEmpresa()
    {
        TParamMovPorEmpresas p;
        p.Desde = hoy().addDays(-90);
        p.Hasta = hoy();
        p.Rubros = QStringLiteral("1,2,3");
        p.RubrosRango = QStringLiteral("1-3");
        PrevisualizarMovPorEmpresas(p);
        QCOMPARE(m_msj.textos(),
            QStringList { QStringLiteral(
                "Se encontraron movimientos en diferentes divisas.\nPor esta razón se generará "
                "un informe por cada una de estas.") });
        m_msj.limpiar();
        QCOMPARE(m_vistos.size(), 2);
        // Dollars come first.
        guardarParaVer(m_vistos[1], QStringLiteral("operaciones_pesos"));
        QCOMPARE(textos(m_vistos[0], QStringLiteral("NombreEmpresa")),
            QStringList { QStringLiteral("Bazar Sur") });
        QCOMPARE(ultimo(m_vistos[0], QStringLiteral("TotalFinalTotal")), importe(5));
        QCOMPARE(ultimo(m_vistos[0], NombresListado::CantReng), QStringLiteral("1"));
        QCOMPARE(textos(m_vistos[1], QStringLiteral("NombreEmpresa")),
            (QStringList { QStringLiteral("Nueve"), QStringLiteral("Diez"), QStringLiteral("Almacén Norte"),
                QStringLiteral("Cero Ventas") }));
        QCOMPARE(textos(m_vistos[1], QStringLiteral("TotalEmpresa")),
            (QStringList { importe(500), importe(500), importe(900), importe(0) }));
        QCOMPARE(ultimo(m_vistos[1], QStringLiteral("TotalFinalTotal")), importe(1900));
        QCOMPARE(ultimo(m_vistos[1], NombresListado::CantReng), QStringLiteral("5"));
    }

    // The purchases' cost without the rate, the difference with it (less 10 %: 3,600.00 − 4,000.00).
    void totalesPorRubro()
    {
        TParamTotalesRubros p;
        p.Desde = hoy().addDays(-90);
        p.Hasta = hoy();
        p.Rubros = QStringLiteral("3");
        p.RubrosRango = QStringLiteral("3");
        p.Tipos = QStringLiteral("26");
        int filas = 0;
        TReporteCompuesto r = ComponerTotalesRubros(p, true, &filas);
        QCOMPARE(filas, 1);
        QCOMPARE(r.paginas.first().Texto(QStringLiteral("TotalCosto")), precio(20));
        QCOMPARE(r.paginas.first().Texto(QStringLiteral("TotalPrecio")), precio(3600));
        QCOMPARE(r.paginas.first().Texto(QStringLiteral("TotalDiferencia")), precio(-400));
        r = ComponerTotalesRubros(p, false, &filas);
        QVERIFY(r.paginas.first().Textos(QStringLiteral("TotalCosto")).isEmpty());
    }

    // By name over customers and suppliers: both classes, inactive and deleted companies never; the
    // seller's companies with the date of their latest live entry; by seller category, ordered by
    // seller code with the seller in place of the contact.
    void listado_data()
    {
        QTest::addColumn<int>("variante");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QStringList>("valores");
        QTest::newRow("por nombre") << 0
                                    << QStringList { QStringLiteral("Almacén Norte"),
                                           QStringLiteral("Bazar Sur"), QStringLiteral("Cero Ventas"),
                                           QStringLiteral("Diez"), QStringLiteral("Nueve"),
                                           QStringLiteral("Proveedor Dos"), QStringLiteral("Proveedor Uno") }
                                    << QStringLiteral("Contacto") << QStringList {};
        QTest::newRow("del vendedor")
            << 1 << QStringList { QStringLiteral("Almacén Norte"), QStringLiteral("Bazar Sur") }
            << QStringLiteral("UltCtaCte") << QStringList { QStringLiteral("10/02/26"), QString() };
        QTest::newRow("por categoria de vendedor")
            << 2 << QStringList { QStringLiteral("Almacén Norte"), QStringLiteral("Bazar Sur") }
            << QStringLiteral("CodVendedor") << QStringList { QStringLiteral("V01"), QStringLiteral("V01") };
    }
    void listado()
    {
        QFETCH(int, variante);
        QFETCH(QStringList, nombres);
        QFETCH(QString, columna);
        QFETCH(QStringList, valores);
        TParamEmpresasRpt p;
        p.PorNombre = true;
        p.Clases = variante == 0 ? SetOfClasesEmpresas { 'C', 'P' } : SetOfClasesEmpresas { '*' };
        p.NombreClase = QStringLiteral("Cliente");
        p.PorVendedor = variante > 0;
        p.Vendedor.IdEmpresa = 21;
        p.Vendedor.Nombre = QStringLiteral("Vendedor Uno");
        if (variante == 2) {
            p.IdCategoriaVendedor = 5;
            p.CategoriaVendedor = QStringLiteral("Mostrador");
        }
        int filas = 0;
        const TReporteCompuesto r = ComponerEmpresasRpt(p, &filas);
        guardarParaVer(r, QStringLiteral("empresas_%1").arg(variante));
        QCOMPARE(textos(r, QStringLiteral("Nombre")), nombres);
        if (!valores.isEmpty())
            QCOMPARE(textos(r, columna), valores);
        // The last column only in the seller's variants.
        QCOMPARE(textos(r, QStringLiteral("UltCtaCte")).isEmpty(), variante == 0);
        if (variante == 0)
            QCOMPARE(r.paginas.first().Texto(NombresListado::TituloEtiqueta),
                QStringLiteral("Empresas Ordenadas por Nombre de Clase (Cliente)"));
    }
};

QTEST_MAIN(TstRptEmpresas)
#include "tst_RptEmpresas.moc"
