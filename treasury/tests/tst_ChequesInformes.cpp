// Cheque books, the cheque listings, the risk summary by issuer and the issued-cheques calendar
// against a firm database made by the program's own creation routine.
// Fixture: own companies 1 (active) and 2; point of sale 1 whose cheque numerator starts at 5;
// banks 60 ("BCO1") and 61 ("BCO2"), customers 70 ("CLI1") and 72 ("CLI2"), supplier 71
// ("PRV1"); cheque book 1 of bank 60 (numbers 10 to 13). The listings' cheques of March 2026:
//   1 from CLI1, received 01/03, payable 20/03, in portfolio, 100
//   2 from CLI1, received 05/03, payable 10/03, delivered 08/03 to PRV1, 200
//   3 from CLI1, received 20/02, payable 15/03, delivered 25/03 to PRV1, 300
//   4 from CLI1, received 12/03, in portfolio, annulled
//   5 own of BCO1, issued 02/03, payable 30/03, its bank entry as written, 500
//   6 own of BCO1, issued 03/03, payable 10/04, its bank entry moved a day, 600
//   7 own of BCO1, issued 25/02, payable 18/03, two bank entries, 700
//   8 own of BCO1, issued 10/02, payable 20/02, 800

#include "ChequesCalendarioEmitidos.h"
#include "ChequesInformes.h"
#include "ChequesRpt.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

class TstChequesInformes : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_cheques_informes"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();
    QDate m_hoy;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // A live cheque of the active company with the columns given; its id.
    int cheque(const QString& nroInterno, const QMap<QString, QString>& cambios)
    {
        QMap<QString, QString> c { { "Id_Entidad", "1" }, { "Id_Sucursal", "1" }, { "NroCheque", "'555'" }, { "Importe", "100" },
            { "EnCartera", "FALSE" }, { "Estado", "20" } };
        c.insert(QStringLiteral("NroInterno"), u'\'' + nroInterno + u'\'');
        c.insert(cambios);
        ejecutar(QStringLiteral("INSERT INTO Cheques (%1) VALUES (%2)")
                     .arg(QStringList(c.keys()).join(u','), QStringList(c.values()).join(u',')));
        return valor("SELECT MAX(Id_Cheque) FROM Cheques").toInt();
    }
    static QMap<QString, QString> de(const char* empresa, int id, const QString& nombre)
    {
        return { { "Id_RecibidoDe", QString::number(id) }, { "CodigoRecibidoDe", QStringLiteral("'%1'").arg(QLatin1String(empresa)) },
            { "RecibidoDe", u'\'' + nombre + u'\'' } };
    }
    static QString d(const QDate& f) { return f.toString(QStringLiteral("''yyyy-MM-dd''")); }
    QString rel(int dias) { return d(m_hoy.addDays(dias)); }

    void chequesDeMarzo()
    {
        const auto cli = de("CLI1", 70, QStringLiteral("Cliente Uno"));
        const auto prv = QMap<QString, QString> { { "Id_EntregadoA", "71" }, { "CodigoEntregadoA", "'PRV1'" },
            { "EntregadoA", "'Proveedor'" } };
        const auto mas = [](QMap<QString, QString> a, const QMap<QString, QString>& b) {
            a.insert(b);
            return a;
        };
        cheque("1", mas(cli, { { "FechaRecibido", "'2026-03-01'" }, { "FechaDeposito", "'2026-03-20'" }, { "EnCartera", "TRUE" } }));
        cheque("2", mas(mas(cli, prv), { { "FechaRecibido", "'2026-03-05'" }, { "FechaDeposito", "'2026-03-10'" },
                                          { "FechaEgreso", "'2026-03-08'" }, { "Importe", "200" } }));
        cheque("3", mas(mas(cli, prv), { { "FechaRecibido", "'2026-02-20'" }, { "FechaDeposito", "'2026-03-15'" },
                                          { "FechaEgreso", "'2026-03-25'" }, { "Importe", "300" } }));
        cheque("4", mas(cli, { { "FechaRecibido", "'2026-03-12'" }, { "FechaDeposito", "'2026-04-02'" }, { "EnCartera", "TRUE" },
                                 { "Estado", "3" }, { "Importe", "400" } }));
        const auto propio = [&](const char* nro, const char* emision, const char* pago, int importe) {
            cheque(QLatin1String(nro),
                mas(mas(de("BCO1", 60, QStringLiteral("Banco Uno")), prv),
                    { { "CodigoBanco", "'BCO1'" }, { "EsPropio", "TRUE" }, { "FechaRecibido", QStringLiteral("'%1'").arg(QLatin1String(emision)) },
                        { "FechaEgreso", QStringLiteral("'%1'").arg(QLatin1String(emision)) },
                        { "FechaDeposito", QStringLiteral("'%1'").arg(QLatin1String(pago)) }, { "Importe", QString::number(importe) } }));
        };
        propio("5", "2026-03-02", "2026-03-30", 500);
        propio("6", "2026-03-03", "2026-04-10", 600);
        propio("7", "2026-02-25", "2026-03-18", 700);
        propio("8", "2026-02-10", "2026-02-20", 800);
        const auto asiento = [&](const char* fecha, int importe, const char* nro) {
            ejecutar(QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, CodigoEmpresa, Fecha, Importe, TipoComprobante, "
                                    "NroComprobante, Estado) VALUES (1, 60, 'BCO1', '%1', %2, 96, '%3', 20)")
                         .arg(QLatin1String(fecha))
                         .arg(importe)
                         .arg(QLatin1String(nro)));
        };
        asiento("2026-03-30", -500, "5");
        asiento("2026-04-11", -600, "6");
        asiento("2026-03-18", -700, "7");
        asiento("2026-03-18", -700, "7");
        asiento("2026-02-20", -800, "8");
    }

    // The printed rows and totals of a listing.
    struct TListado {
        QStringList nros;
        QStringList marcas;
        QString cantidad;
        QString total;
        TReporteCompuesto rep;
    };
    TListado listar(const TParamChequesRpt& p)
    {
        TListado l;
        QSqlQuery q(DtMod->MyConnection());
        const QString sql = SqlChequesRpt(p);
        if (!q.exec(sql)) {
            qWarning("%s\n%s", qPrintable(sql), qPrintable(q.lastError().text()));
            return l;
        }
        auto fuente = FuenteDeQuery(q);
        l.rep = ComponerChequesRpt(p, *fuente);
        for (const TPaginaReporte& pag : std::as_const(l.rep.paginas)) {
            l.nros << pag.Textos(QStringLiteral("NroInterno"));
            for (const QString& m : pag.Textos(QStringLiteral("EnCtaBco")))
                l.marcas << m.trimmed();
        }
        l.cantidad = l.rep.paginas.last().Texto(QStringLiteral("CantTotCheques"));
        l.total = l.rep.paginas.last().Texto(QStringLiteral("ImpTotal"));
        return l;
    }

    TREmpresa empresa(int id)
    {
        TREmpresa e;
        LeerEmpresa(LeerEmpXId, id, e);
        return e;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        ejecutar("UPDATE Sucursales SET Moneda = 'P' WHERE Id_Sucursal = 1");
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')");
        ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Divisa, Estado) VALUES "
                 "(60, 1, 1, 'BCO1', 'Banco Uno', 'B', 'P', 20), (61, 1, 1, 'BCO2', 'Banco Dos', 'B', 'P', 20), "
                 "(70, 1, 1, 'CLI1', 'Cliente Uno', 'C', 'P', 20), (71, 1, 1, 'PRV1', 'Proveedor', 'P', 'P', 20), "
                 "(72, 1, 1, 'CLI2', 'Cliente Dos', 'C', 'P', 20)");
        ejecutar("INSERT INTO Usuarios (Id_Usuario, Usuario, FiltraSisXEntActiva, Estado) VALUES (7, 'cajero', TRUE, 20)");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        // The session user's scope is read from Usuarios each time, as the program does.
        GanchosFiltroSis::recargaUsuarioSesion = nullptr;
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.Usuario = QStringLiteral("cajero");
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        m_hoy = valor("SELECT CURDATE()").toDate();
    }

    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void init()
    {
        ejecutar("DELETE FROM Cheques");
        ejecutar("DELETE FROM CCEmpre");
        ejecutar("DELETE FROM Chequeras");
        ejecutar("INSERT INTO Chequeras (Id_Chequera, Id_Entidad, Id_Sucursal, NroChequera, Id_BancoPropio, CodigoBanco, "
                 "NroChqDesde, NroChqHasta, Estado) VALUES (1, 1, 1, 3, 60, 'BCO1', 10, 13, 33)");
        ejecutar("DELETE FROM NumeradoresComprobantes");
        ejecutar("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 96, 5)");
        m_mensajes.limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    // ---- Cheque books ----

    // The proposal follows every company's books; 1 to 50 is stored as 49 cheques; a last number
    // below the first stores nothing.
    void nuevaChequera()
    {
        ejecutar("INSERT INTO Chequeras (Id_Entidad, NroChequera, Estado) VALUES (2, 7, 33)");
        QCOMPARE(ProximoNroChequera(), 8);

        TDatosChequera d;
        d.nroChequera = 8;
        d.nroDesde = 1;
        d.nroHasta = 50;
        d.banco = empresa(60);
        QVERIFY(InsertaChequera(d));
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, NroChequera, CantidadChq, Estado, Id_BancoPropio, "
                                      "CodigoBanco, Id_Usuario) FROM Chequeras WHERE Id_Chequera = %1")
                           .arg(d.idChequera))
                     .toString(),
            QStringLiteral("1|8|49|33|60|BCO1|7"));

        d.nroDesde = 60;
        d.nroHasta = 59;
        const int antes = valor("SELECT COUNT(*) FROM Chequeras").toInt();
        QVERIFY(!InsertaChequera(d));
        QCOMPARE(m_mensajes.textos(), QStringList { QStringLiteral("El nro. del primer cheque no puede ser superior al último.") });
        m_mensajes.limpiar();
        QCOMPARE(valor("SELECT COUNT(*) FROM Chequeras").toInt(), antes);
    }

    // A voided number is a cheque in state 3 with the next internal number and no amount; it
    // shows "Anulado" and cannot be voided again.
    void anularNumero()
    {
        QVERIFY(AnularNroChequera(1, QStringLiteral("11")));
        QCOMPARE(valor("SELECT CONCAT_WS('|', NroInterno, Estado, Importe = 0, EnCartera, IFNULL(Id_BancoPropio, 'null'), "
                       "Id_RecibidoDe, ConceptoIngreso, ResponsableEgreso) FROM Cheques WHERE Id_Chequera = 1")
                     .toString(),
            QStringLiteral("5|3|1|0|null|60|Analución Manual|cajero"));
        QSqlQueryModel numeros;
        QVERIFY(AbrirNumerosChequeraModelo(&numeros, 1));
        QStringList estados;
        for (int f = 0; f < numeros.rowCount(); ++f)
            estados << numeros.record(f).value(QStringLiteral("EstadoStr")).toString().trimmed();
        QCOMPARE(estados, QStringList({ "Disponible", "Anulado", "Disponible", "Disponible" }));

        QVERIFY(!AnularNroChequera(1, QStringLiteral("11")));
        QCOMPARE(m_mensajes.textos(),
            QStringList { QStringLiteral("El Cheque : 11, se encuentra afectado por otro/s comprobantes, \n"
                                         "              anule/elimine estos, e intentelo nuevamente.") });
        m_mensajes.limpiar();
        QCOMPARE(valor("SELECT COUNT(*) FROM Cheques").toInt(), 1);
    }

    // Expiry only once the payment day has begun; reconciliation not before the delivery.
    void vencerYConciliar()
    {
        const int id = cheque("9", { { "Id_Chequera", "1" }, { "NroCheque", "'12'" }, { "FechaEgreso", "'2026-03-05'" },
                                       { "FechaDeposito", "'2026-03-10'" } });
        QVERIFY(!VencerCheque(id, QDateTime(QDate(2026, 3, 10), QTime(0, 0))));
        QCOMPARE(m_mensajes.textos(), QStringList { QStringLiteral("El cheque todavia esta en el periodo posible de deposito.") });
        m_mensajes.limpiar();
        QCOMPARE(valor(QStringLiteral("SELECT Estado FROM Cheques WHERE Id_Cheque = %1").arg(id)).toInt(), 20);
        QVERIFY(VencerCheque(id, QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1))));
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Estado, FechaConciliacion, ResponsableConciliacion) FROM Cheques "
                                      "WHERE Id_Cheque = %1")
                           .arg(id))
                     .toString(),
            QStringLiteral("50|2026-03-10|cajero"));

        const int otro = cheque("10", { { "Id_Chequera", "1" }, { "NroCheque", "'13'" }, { "FechaEgreso", "'2026-03-05'" } });
        QVERIFY(!ConciliarCheque(otro, QDate(2026, 3, 4)));
        QCOMPARE(m_mensajes.textos(),
            QStringList { QStringLiteral("Fecha de Conciliacion no puedo ser inferior a la Fecha de Egreso.") });
        m_mensajes.limpiar();
        QVERIFY(valor(QStringLiteral("SELECT FechaConciliacion FROM Cheques WHERE Id_Cheque = %1").arg(otro)).isNull());
        QVERIFY(ConciliarCheque(otro, QDate(2026, 3, 5)));
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Estado, FechaConciliacion) FROM Cheques WHERE Id_Cheque = %1").arg(otro))
                     .toString(),
            QStringLiteral("34|2026-03-05"));
    }

    // A book with a cheque in any state but deleted keeps its rows.
    void eliminarChequera()
    {
        const int id = cheque("9", { { "Id_Chequera", "1" }, { "Estado", "22" } });
        QVERIFY(!ChequeraTieneCheques(1));
        ejecutar(QStringLiteral("UPDATE Cheques SET Estado = 3 WHERE Id_Cheque = %1").arg(id));
        QVERIFY(ChequeraTieneCheques(1));
        ejecutar(QStringLiteral("DELETE FROM Cheques WHERE Id_Cheque = %1").arg(id));
        QVERIFY(EliminarChequera(1));
        QCOMPARE(valor("SELECT Estado FROM Chequeras WHERE Id_Chequera = 1").toInt(), 22);
    }

    // ---- Listings ----

    void listados_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<bool>("porDeposito");
        QTest::addColumn<QStringList>("nros");
        QTest::addColumn<QStringList>("marcas");
        QTest::addColumn<double>("total");
        const QStringList nada;
        QTest::newRow("0 recibidos en el periodo") << 0 << 0 << false << QStringList { "2", "1", "5", "6" } << nada << 1400.0;
        // In portfolio at 10/03: still held (1, without a delivery date) or delivered later (3).
        QTest::newRow("2 en cartera a fecha") << 2 << 0 << false << QStringList { "3", "1" } << nada << 400.0;
        QTest::newRow("3 de empresa por deposito") << 3 << 70 << true << QStringList { "2", "3", "1" } << nada << 600.0;
        // Chosen by received date, ordered by payment date all the same.
        QTest::newRow("3 de empresa por recibido") << 3 << 70 << false << QStringList { "2", "1" } << nada << 300.0;
        QTest::newRow("4 a empresa por recibido") << 4 << 71 << false << QStringList { "2", "5", "6" } << nada << 1300.0;
        QTest::newRow("5 propios del banco") << 5 << 0 << false << QStringList { "5", "6" } << nada << 1100.0;
        QTest::newRow("6 diferidos a futuro") << 6 << 0 << false << QStringList { "6" } << QStringList { "*" } << 600.0;
        QTest::newRow("7 diferidos en periodo") << 7 << 0 << false << QStringList { "5" } << QStringList { "" } << 500.0;
        QTest::newRow("8 anteriores a debitar") << 8 << 0 << false << QStringList { "7" } << QStringList { "*" } << 700.0;
        QTest::newRow("9 a debitar") << 9 << 0 << false << QStringList { "7", "5" } << QStringList { "*", "" } << 1200.0;
    }

    void listados()
    {
        QFETCH(int, tipo);
        QFETCH(int, empresa);
        QFETCH(bool, porDeposito);
        QFETCH(QStringList, nros);
        QFETCH(QStringList, marcas);
        QFETCH(double, total);
        chequesDeMarzo();
        TParamChequesRpt p;
        p.tipo = quint8(tipo);
        p.desde = tipo == 2 ? QDate(2026, 3, 10) : QDate(2026, 3, 1);
        p.hasta = QDate(2026, 3, 31);
        p.empresa = this->empresa(empresa);
        p.porFechaDeposito = porDeposito;
        p.banco = this->empresa(60);
        const TListado l = listar(p);
        QCOMPARE(l.nros, nros);
        QCOMPARE(l.cantidad, QString::number(nros.size()));
        QCOMPARE(l.total, TextoImporteReporte(total));
        // The bank mark prints only for the own cheques' listings.
        QCOMPARE(l.marcas, tipo >= 6 ? marcas : QStringList(QList<QString>(nros.size(), QString())));
    }

    void titulos_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("porDeposito");
        QTest::addColumn<QString>("titulo");
        const QString entre = QStringLiteral(" entre el 01/03/2026 y 31/03/2026");
        QTest::newRow("0") << 0 << false << QStringLiteral("Reporte Histórico de Cheques") + entre;
        QTest::newRow("1") << 1 << false << QStringLiteral("Cheques en Cartera");
        QTest::newRow("2") << 2 << false << QStringLiteral("Reporte Histórico de Cheques en Cartera a Fecha 01/03/2026");
        QTest::newRow("3 si") << 3 << true
                              << QStringLiteral("Reporte Histórico de Cheques por Depósito de la Empresa (CLI1) Cliente Uno") + entre;
        QTest::newRow("4 no") << 4 << false
                              << QStringLiteral("Reporte Histórico de Cheques entregados a la Empresa (CLI1) Cliente Uno") + entre;
        QTest::newRow("5") << 5 << false << QStringLiteral("Reporte Histórico de Cheques") + entre;
        QTest::newRow("8") << 8 << false
                           << QStringLiteral("Reporte Histórico de Cheques Diferidos Ppios Ant. a Deb del Banco(BCO1)Banco Uno") + entre;
    }

    void titulos()
    {
        QFETCH(int, tipo);
        QFETCH(bool, porDeposito);
        QFETCH(QString, titulo);
        TParamChequesRpt p;
        p.tipo = quint8(tipo);
        p.desde = QDate(2026, 3, 1);
        p.hasta = QDate(2026, 3, 31);
        p.porFechaDeposito = porDeposito;
        p.empresa = empresa(70);
        p.banco = empresa(60);
        QString reporte;
        QString pagina;
        TitulosChequesRpt(p, reporte, pagina);
        QCOMPARE(reporte, titulo);
        QCOMPARE(pagina, tipo == 1 ? titulo : titulo.mid(QStringLiteral("Reporte ").size()).replace(0, 1, u'H'));
    }

    // Kind 1: the cheques in portfolio and, of them, those payable in the last 30 days.
    void enCarteraHoy()
    {
        chequesDeMarzo();
        cheque("9", { { "EnCartera", "TRUE" }, { "FechaDeposito", rel(-3) }, { "Importe", "900" } });
        cheque("10", { { "EnCartera", "TRUE" }, { "FechaDeposito", rel(-31) }, { "Importe", "50" } });
        cheque("11", { { "EnCartera", "TRUE" }, { "FechaDeposito", rel(5) }, { "Importe", "1000" } });
        TParamChequesRpt p;
        p.tipo = 1;
        const TListado l = listar(p);
        QCOMPARE(l.nros.size(), 4);
        QCOMPARE(l.total, TextoImporteReporte(2050));
        const TPaginaReporte& ultima = l.rep.paginas.last();
        QCOMPARE(ultima.Texto(QStringLiteral("CantDepoHoy")), QStringLiteral("1"));
        QCOMPARE(ultima.Texto(QStringLiteral("TotalDepoHoy")), TextoImporteReporte(900));
    }

    void sinResultado()
    {
        AbrirChequesRpt(1);
        QCOMPARE(m_mensajes.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
        m_mensajes.limpiar();
    }

    // ---- Risk by issuer ----

    void riesgoFinanciero()
    {
        const auto cli = de("CLI1", 70, QStringLiteral("Cliente Uno"));
        auto con = [](QMap<QString, QString> a, const QMap<QString, QString>& b) {
            a.insert(b);
            return a;
        };
        cheque("1", con(cli, { { "FechaDeposito", rel(10) }, { "EnCartera", "TRUE" }, { "Importe", "100" } }));
        cheque("2", con(cli, { { "FechaDeposito", rel(-1) }, { "Id_EntregadoA", "61" }, { "Importe", "200" } }));
        cheque("3", con(cli, { { "FechaDeposito", rel(-3) }, { "Id_EntregadoA", "61" }, { "Importe", "300" } }));
        // Payable outside the period: the issuer does not appear, though it has a cheque held.
        cheque("4", con(de("CLI2", 72, QStringLiteral("Cliente Dos")), { { "FechaDeposito", rel(400) }, { "EnCartera", "TRUE" } }));
        // An own cheque: its issuer is a bank.
        cheque("5", con(de("BCO1", 60, QStringLiteral("Banco Uno")), { { "FechaDeposito", rel(0) }, { "Id_EntregadoA", "61" } }));

        const auto filas = [&](int banco) {
            QSqlQuery q(DtMod->MyConnection());
            if (!q.exec(SqlChequesRiesgoFinanciero(m_hoy.addDays(-30), m_hoy.addDays(30), banco)))
                qWarning("%s", qPrintable(q.lastError().text()));
            QStringList r;
            while (q.next())
                r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                         .arg(q.value("CodigoRecibidoDe").toString())
                         .arg(q.value("CantTotChq").toInt())
                         .arg(q.value("TotImpCheques").toDouble())
                         .arg(q.value("CantEnCartera").toInt())
                         .arg(q.value("TotEnCartera").toDouble())
                         .arg(q.value("CantEntregados").toInt())
                         .arg(q.value("ImpEntregados").toDouble());
            return r;
        };
        QCOMPARE(filas(0), QStringList { "CLI1|3|600|1|100|1|200" });
        // Delivered to the bank in the period: the issuer's other columns still count everything.
        QCOMPARE(filas(61), QStringList { "CLI1|3|500|1|100|1|200" });
        QCOMPARE(filas(60), QStringList {});

        QSqlQuery q(DtMod->MyConnection());
        QVERIFY(q.exec(SqlChequesRiesgoFinanciero(m_hoy.addDays(-30), m_hoy.addDays(30), 0)));
        auto fuente = FuenteDeQuery(q);
        int cantidad = 0;
        const TReporteCompuesto rep = ComponerRptChequesRiesgoFinanciero(QStringLiteral("t"), *fuente, &cantidad);
        QCOMPARE(cantidad, 1);
        QCOMPARE(rep.paginas.last().Texto(QStringLiteral("TotalesEnCartera")), TextoImporteReporte(100));
        QCOMPARE(rep.paginas.last().Texto(QStringLiteral("TotalesEntregados")), TextoImporteReporte(200));
    }

    // ---- Issued cheques calendar ----

    void calendario()
    {
        const auto propio = [&](const char* nro, const char* banco, int idBanco, const QDate& pago, int importe) {
            auto c = de(banco, idBanco, QStringLiteral("Banco"));
            c.insert(QStringLiteral("FechaDeposito"), d(pago));
            c.insert(QStringLiteral("Importe"), QString::number(importe));
            return cheque(QLatin1String(nro), c);
        };
        propio("1", "BCO1", 60, QDate(2026, 3, 10), 100);
        propio("2", "BCO1", 60, QDate(2026, 3, 10), 50);
        propio("3", "BCO2", 61, QDate(2026, 3, 11), 200);
        propio("4", "BCO1", 60, QDate(2026, 3, 12), 300);
        // Drawn on an account whose company is not a bank: never listed.
        propio("5", "CLI1", 70, QDate(2026, 3, 10), 999);
        const auto totales = [&](const QDate& desde, const QDate& hasta) {
            QSqlQuery q(DtMod->MyConnection());
            q.exec(SqlChqEmitidosXFechaBco(desde, hasta));
            QStringList r;
            while (q.next())
                r << q.value(0).toDate().toString(QStringLiteral("dd")) + u'|' + q.value(1).toString() + u'|'
                        + QString::number(q.value(3).toDouble());
            return r;
        };
        QCOMPARE(totales(QDate(2026, 3, 10), QDate(2026, 3, 10)), QStringList { "10|BCO1|150" });
        QCOMPARE(totales(QDate(2026, 3, 10), QDate(2026, 3, 12)), QStringList({ "10|BCO1|150", "11|BCO2|200", "12|BCO1|300" }));
        QSqlQuery det(DtMod->MyConnection());
        QVERIFY(det.exec(SqlChequesCalendarioEmitidos(QDate(2026, 3, 10), QStringLiteral("BCO1"))));
        QStringList nros;
        while (det.next())
            nros << det.value("NroInterno").toString();
        QCOMPARE(nros, QStringList({ "1", "2" }));

        TRangoCalendario rango;
        rango.Clic(QDate(2026, 3, 12), false);
        QCOMPARE(rango.Desde(), rango.Hasta());
        rango.Clic(QDate(2026, 3, 9), true);
        QCOMPARE(rango.Desde(), QDate(2026, 3, 9));
        QCOMPARE(rango.Hasta(), QDate(2026, 3, 12));
        rango.Clic(QDate(2026, 3, 20), false);
        QCOMPARE(rango.Desde(), QDate(2026, 3, 20));
        QCOMPARE(rango.Hasta(), QDate(2026, 3, 20));
    }

    // Every state, the last 30 days, reconciled ones aside; the other own company's only for a
    // user not bound to the active one.
    void pendientesPorBanco()
    {
        const auto pendiente = [&](const char* nro, int dias, const QMap<QString, QString>& mas) {
            auto c = de("BCO1", 60, QStringLiteral("Banco Uno"));
            c.insert(QStringLiteral("FechaDeposito"), rel(dias));
            c.insert(mas);
            cheque(QLatin1String(nro), c);
        };
        pendiente("1", -2, {});
        pendiente("2", -5, { { "Estado", "22" } });
        pendiente("3", -10, { { "FechaConciliacion", rel(-1) } });
        pendiente("4", -31, {});
        pendiente("5", 3, {});
        pendiente("6", -1, { { "Id_Entidad", "2" } });
        const auto nros = [&] {
            QSqlQuery q(DtMod->MyConnection());
            q.exec(SqlChqNoConciliados(QStringLiteral("BCO1"), false));
            QStringList r;
            while (q.next())
                r << q.value("NroInterno").toString();
            r.sort();
            return r;
        };
        QCOMPARE(nros(), QStringList({ "1", "2" }));
        ejecutar("UPDATE Usuarios SET FiltraSisXEntActiva = FALSE WHERE Id_Usuario = 7");
        QCOMPARE(nros(), QStringList({ "1", "2", "6" }));
        ejecutar("UPDATE Usuarios SET FiltraSisXEntActiva = TRUE WHERE Id_Usuario = 7");
        QSqlQuery q(DtMod->MyConnection());
        QVERIFY(q.exec(SqlChqNoConciliados(QString(), true)));
        QVERIFY(q.next());
        QCOMPARE(q.value("CodigoRecibidoDe").toString(), QStringLiteral("BCO1"));
        QCOMPARE(q.value("TotalBco").toDouble(), 200.0);
    }
};

QTEST_MAIN(TstChequesInformes)
#include "tst_ChequesInformes.moc"
