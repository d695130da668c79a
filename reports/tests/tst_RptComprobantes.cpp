// The documents listing, checked on the engine's laid-out pages against a firm database made by
// the program's own creation routine. Fixture: 130 documents of own company 1, branch 1, point of
// sale 0001, type 12 ("Factura-A"), number i, total i, balance i / 2, net taxed i; customers C01
// (class C, odd numbers) and R01 (class R, even numbers); number 5 annulled, number 7 paid, the
// rest unpaid; numbers 9 and 10 in dollars. Number 200 belongs to own company 2 and is never listed
// to the session user 7, who keeps to the active own company.

#include "ComprobantesRptComprobantes.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "ReporteListado.h"
#include "RptComprobantesSQL.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"
#include "qmkReporte.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

constexpr int kDocumentos = 130;

QString importe(double v)
{
    return TextoImporteReporte(v);
}

// The document number of a printed "Tipo y Número" ("FactA 0001-00000012").
int numero(const QString& tipoYNumero)
{
    return tipoYNumero.section(u'-', -1).toInt();
}

void aceptar(QDialog* d)
{
    auto* b = d->findChild<QPushButton*>(QStringLiteral("BtnAceptar"));
    if (b && b->isEnabled())
        b->click();
    else
        d->accept();
}

} // namespace

class TstRptComprobantes : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_rptcomprobantes"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    QList<TReporteCompuesto> m_vistos;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    static QString ids(std::initializer_list<int> numeros)
    {
        QStringList t;
        for (int n : numeros)
            t << QString::number(n);
        return t.join(u',');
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
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) VALUES "
                                "(11, 1, 'C01', 'Almacén Norte', 'C', 20), (13, 1, 'R01', 'Expreso Oeste', 'R', 20)"));
        QStringList filas;
        for (int i = 1; i <= kDocumentos; ++i) {
            const int estado = i == 5 ? 3 : i == 7 ? 1 : 2;
            const bool impar = i % 2;
            filas << QStringLiteral("(%1, 1, 1, 1, 12, '0001', '%1', DATE_ADD('2026-10-01', INTERVAL %2 DAY), "
                                    "'2026-12-01', %3, '%4', '%5', '30-11111111-1', 'V01', %1, 0, %1, %1 * 0.21, 0, "
                                    "%1, %1 / 2, '%6', %7, %8)")
                         .arg(i)
                         .arg(i % 20)
                         .arg(impar ? 11 : 13)
                         .arg(impar ? QStringLiteral("C01") : QStringLiteral("R01"))
                         .arg(impar ? QStringLiteral("Almacén Norte") : QStringLiteral("Expreso Oeste"))
                         .arg(i == 9 || i == 10 ? QStringLiteral("D") : QStringLiteral("P"))
                         .arg(i == 9 || i == 10 ? 1000 : 1)
                         .arg(estado);
        }
        filas << QStringLiteral("(200, 2, 1, 1, 12, '0001', '200', '2026-10-02', '2026-12-01', 11, 'C01', 'Otra', '', "
                                "'', 1, 0, 1, 0, 0, 1, 1, 'P', 1, 2)");
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Vence, Id_Empresa, CodigoEmpresa, "
                                "NombreEmpresa, NroCUIT, CodigoVendedor, NetoGravado, NetoNoGravado, SubTotal, IVA, "
                                "IVARNI, Total, Saldo, Divisa, CotizacionDivisa, Estado) VALUES ")
            + filas.join(u','));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, Id_Transporte) VALUES (2, 13), (3, 13)"));
        // The session user keeps to the active own company and branch.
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

    // The joins give, row by row and value by value, what the stored functions give; the class
    // and transport conditions choose the same documents as the functions do.
    void joinIgualAFunciones_data()
    {
        QTest::addColumn<QChar>("clase");
        QTest::addColumn<int>("transporte");
        QTest::newRow("sin filtros") << QChar(u'*') << 0;
        QTest::newRow("clase C") << QChar(u'C') << 0;
        QTest::newRow("transporte R01") << QChar(u'*') << 13;
    }
    void joinIgualAFunciones()
    {
        QFETCH(QChar, clase);
        QFETCH(int, transporte);
        TParamRptComprobantes p;
        p.Desde = QDate(2026, 1, 1);
        p.Hasta = QDate(2026, 12, 31);
        p.STC.incluir(12);
        p.Filtro.ClaseEmpresa = clase;
        p.Filtro.Transporte.IdEmpresa = transporte;
        const QStringList joins = SqlRptComprobantes(p);

        // The same statement as the functions write it.
        QStringList funciones { QStringLiteral(
            "SELECT GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) AS NombreAbrevYNroLegalComprobante, "
            "F.Id_Comprobante, F.Fecha, F.Vence, F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT, F.Descuentos, "
            "F.NetoGravado, F.NetoNoGravado, F.SubTotal, (F.IVA+F.IvaRni) AS IvaMasRni, F.Total, F.Saldo, F.Estado, "
            "GetNombreEstado(F.Estado) AS EstadoStr, F.CodigoVendedor, F.Divisa, GetNombreAbrDivisa(F.Divisa) AS "
            "DivisaStr, F.CotizacionDivisa FROM FACTURAS F") };
        int where = 0;
        while (where < joins.size() && !joins[where].startsWith(QLatin1String("WHERE")))
            ++where;
        for (QString l : joins.mid(where)) {
            if (l.startsWith(QLatin1String("AND (EC.Clase")))
                l = QStringLiteral("AND (GetIdClaseEmpresa(F.Id_Empresa) = '%1')").arg(clase);
            if (l.startsWith(QLatin1String("AND EXISTS")))
                l = QStringLiteral("AND(GetIdTransporteFromComprobante(F.Id_Comprobante) = %1)").arg(transporte);
            funciones << l;
        }
        QSqlQuery a(m_db.db()), b(m_db.db());
        QVERIFY2(a.exec(joins.join(u'\n')), qPrintable(a.lastError().text()));
        QVERIFY2(b.exec(funciones.join(u'\n')), qPrintable(b.lastError().text()));
        QVERIFY(a.size() > 0);
        QCOMPARE(a.size(), b.size());
        const QSqlRecord rb = b.record();
        while (b.next()) {
            QVERIFY(a.next());
            for (int c = 0; c < rb.count(); ++c)
                QCOMPARE(a.value(rb.fieldName(c)).toString().trimmed(), b.value(c).toString().trimmed());
        }
    }

    // 130 rows over three pages: each page footer holds that page's rows and sums, the summary the
    // report's; a second run (a print from the preview) gives the same figures.
    void totalesPorPagina()
    {
        TParamRptComprobantes p;
        p.Desde = QDate(2026, 1, 1);
        p.Hasta = QDate(2026, 12, 31);
        p.STC.incluir(12);
        p.SEC.incluir(1);
        p.SEC.incluir(2);
        const QString titulo = TituloRptComprobantes(p);
        int filas = 0;
        const TReporteCompuesto r = ComponerRptComprobantes(SqlRptComprobantes(p), titulo, titulo, p.SEC, &filas);
        QCOMPARE(filas, kDocumentos - 1); // without the annulled one
        QCOMPARE(r.paginas.size(), 3);
        double total = 0;
        int cantidad = 0;
        for (const TPaginaReporte& pg : r.paginas) {
            const QStringList numeros = pg.Textos(QStringLiteral("NombreAbrevYNroLegalComprobante"));
            QCOMPARE(numeros.size(), pg.filasDetalle);
            double suma = 0;
            for (const QString& n : numeros)
                suma += numero(n);
            QCOMPARE(pg.Texto(NombresListado::CantRengXPag), QString::number(pg.filasDetalle));
            QCOMPARE(pg.Texto(NombresListado::TotalPagina + QStringLiteral("Total")), importe(suma));
            QCOMPARE(pg.Texto(NombresListado::TotalPagina + QStringLiteral("Saldo")), importe(suma / 2));
            total += suma;
            cantidad += pg.filasDetalle;
        }
        QCOMPARE(cantidad, kDocumentos - 1);
        const TPaginaReporte& ultima = r.paginas.last();
        QCOMPARE(ultima.Texto(NombresListado::CantReng), QString::number(kDocumentos - 1));
        QCOMPARE(ultima.Texto(NombresListado::TotalFinal + QStringLiteral("Total")), importe(total));
        QCOMPARE(r.paginas.first().Texto(NombresListado::TituloEtiqueta), QStringLiteral("Comprobantes Tipo Factura-A (Pago)"));

        const TReporteCompuesto otra = ComponerRptComprobantes(SqlRptComprobantes(p), titulo, titulo, p.SEC);
        QCOMPARE(otra.paginas.size(), r.paginas.size());
        for (int i = 0; i < r.paginas.size(); ++i)
            for (const QString& n : { NombresListado::CantRengXPag, NombresListado::TotalPagina + QStringLiteral("Total"),
                     NombresListado::CantReng, NombresListado::TotalFinal + QStringLiteral("Total") })
                QCOMPARE(otra.paginas[i].Texto(n), r.paginas[i].Texto(n));

        // The PDF of the laid-out report opens and prints the same summary.
        const QString pdf = m_firma.archivo(QStringLiteral("comprobantes.pdf"));
        QVERIFY(GuardarReportePdf(r, pdf));
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY(texto.waitForFinished(30000));
        const QString salida = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY2(salida.contains(QStringLiteral("Cantidad de Comprobantes : ") + QString::number(kDocumentos - 1)),
            qPrintable(salida.right(600)));
        QVERIFY(salida.contains(importe(total)));
    }

    // An annulled document of a list prints stars in its amounts, stays out of the totals and
    // counts; with "Anulado" and "Impago" chosen it prints and adds its amounts.
    void anulados()
    {
        RptComprobantesLista(ids({ 4, 5, 6 }));
        QCOMPARE(m_vistos.size(), 1);
        const TPaginaReporte& pg = m_vistos.first().paginas.first();
        QCOMPARE(m_vistos.first().titulo, QStringLiteral("Reporte de Comprobantes "));
        QCOMPARE(pg.Textos(QStringLiteral("Total")), (QStringList { importe(4), QStringLiteral("**********"), importe(6) }));
        QCOMPARE(pg.Textos(QStringLiteral("CotizacionDivisa"))[1], QStringLiteral("**********"));
        QCOMPARE(pg.Texto(NombresListado::CantReng), QStringLiteral("3"));
        QCOMPARE(pg.Texto(NombresListado::TotalFinal + QStringLiteral("Total")), importe(10));
        QCOMPARE(pg.Texto(NombresListado::TotalPagina + QStringLiteral("NetoGravado")), importe(10));

        TParamRptComprobantes p;
        p.Desde = QDate(2026, 1, 1);
        p.Hasta = QDate(2026, 12, 31);
        p.STC.incluir(12);
        p.SEC.incluir(2);
        p.SEC.incluir(3);
        p.Filtro.Empresa.IdEmpresa = 11;
        p.Filtro.Empresa.Codigo = QStringLiteral("C01");
        int filas = 0;
        const TReporteCompuesto r = ComponerRptComprobantes(SqlRptComprobantes(p), QString(), QString(), p.SEC, &filas);
        QCOMPARE(filas, kDocumentos / 2 - 1); // the odd numbers but the paid 7
        QVERIFY(r.paginas.first().Textos(QStringLiteral("Total")).contains(importe(5)));
        double suma = 0;
        for (int i = 1; i <= kDocumentos; i += 2)
            suma += i == 7 ? 0 : i;
        QCOMPARE(r.paginas.last().Texto(NombresListado::TotalFinal + QStringLiteral("Total")), importe(suma));
        QCOMPARE(TituloRptComprobantes(p), QStringLiteral("Comprobantes Tipo Factura-A (Impago) de la Empresa(C01)"));
    }

    // An id list is read as ids only; nothing runs for an empty or a foreign one.
    void listaInvalida()
    {
        for (const QString& l : { QString(), QStringLiteral("4) OR (1=1"), QStringLiteral("200") }) {
            m_msj.limpiar();
            RptComprobantesLista(l);
            QVERIFY(m_vistos.isEmpty());
        }
        m_msj.limpiar(); // "200" belongs to another own company: "Consulta sin Resultado."
    }

    // The title names the smallest chosen type and state; a class "*" adds nothing.
    void titulo()
    {
        TParamRptComprobantes p;
        p.STC.incluir(25);
        p.STC.incluir(12);
        p.STC.incluir(13);
        QCOMPARE(TituloRptComprobantes(p), QStringLiteral("Comprobantes Tipo Factura-A (") + GetNombreEstadoComp(0) + u')');
        p.Filtro.ClaseEmpresa = u'*';
        QVERIFY(!SqlRptComprobantes(p).join(u' ').contains(QLatin1String("Clase")));
        p.Filtro.ClaseEmpresa = u'C';
        p.Filtro.CodProvincia = 2;
        QVERIFY(TituloRptComprobantes(p).endsWith(QStringLiteral(" de Prov: (2) de ClaseEmp: (C)")));
    }

    // Cancelling the dates goes back to the types, cancelling the filters back to the dates; only
    // cancelling the types ends the report.
    void pasosDelMenu()
    {
        QStringList vistos;
        const auto tipos = [](QDialog* d) {
            auto* t = hijo<QCheckBox>(d, "ChkTodosTipos");
            QVERIFY(t);
            t->setChecked(true);
            aceptar(d);
        };
        const auto fechas = [](QDialog* d) {
            auto* s = hijo<QRadioButton>(d, "RdoBtnSinFechas");
            QVERIFY(s);
            s->click();
            aceptar(d);
        };
        const auto cancela = [](QDialog* d) { d->reject(); };
        QObject ambito;
        alAbrirseEnOrden(nullptr, &vistos, { tipos, cancela, tipos, fechas, cancela, fechas, aceptar, cancela }, &ambito);
        AbrirComprobantesRptComprobantes();
        const QString t = QStringLiteral("Tipo de Comprobantes y Estados");
        const QString f = QStringLiteral("Comprobantes Entre Fechas");
        const QString o = QStringLiteral("Opciones de Busqueda");
        QCOMPARE(vistos, (QStringList { t, f, t, f, o, f, o, t }));
        QCOMPARE(m_vistos.size(), 1);
        QVERIFY(m_vistos.first().titulo.startsWith(QStringLiteral("Reporte de Comprobantes Tipo ")));
    }
};

QTEST_MAIN(TstRptComprobantes)
#include "tst_RptComprobantes.moc"
