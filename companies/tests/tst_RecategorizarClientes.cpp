// Recategorising debtors: where one customer goes by its project's payment condition and its
// documents, and the whole task with its dialogs. The documents' look-ups are answered here
// straight from Facturas; the program's own are filled by the documents subsystem.

#include "DtMod.h"
#include "Empresas.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RecategorizarClientes.h"
#include "RecategorizarClientesDatos.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using TDocs = QList<std::array<int, 4>>;
Q_DECLARE_METATYPE(TDestinoCliente)
Q_DECLARE_METATYPE(TDocs)

namespace {

QString lista(const Conjunto256& c)
{
    return ConjuntoBytesATexto(c);
}

int entero(const QString& sql)
{
    QSqlQuery q(ConexionDtMod());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

QDate fecha(const QString& sql)
{
    QSqlQuery q(ConexionDtMod());
    return q.exec(sql) && q.next() ? q.value(0).toDate() : QDate();
}

} // namespace

class TstRecategorizarClientes : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_recategorizar"), false };
    NvFirmaPrueba m_firma { m_db };
    const QDate m_hoy { 2025, 6, 30 };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Documents of company 50: kind, state, date and due date as days from today.
    void documentos(const QList<std::array<int, 4>>& docs)
    {
        ejecutar(QStringLiteral("DELETE FROM Facturas WHERE Id_Empresa = 50"));
        for (const auto& [tipo, estado, fecha, vence] : docs)
            ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Empresa, TipoComprobante, Estado, Fecha, Vence) "
                                    "VALUES (1, 50, %1, %2, %3, %4)")
                         .arg(tipo)
                         .arg(estado)
                         .arg(FechaSQL(m_hoy.addDays(fecha)), FechaSQL(m_hoy.addDays(vence))));
    }

    void proyecto(int empresa, int condicion)
    {
        ejecutar(QStringLiteral("DELETE FROM Proyectos WHERE Id_Emp1 = %1").arg(empresa));
        if (condicion)
            ejecutar(QStringLiteral("INSERT INTO Proyectos (Id_Entidad, Id_Sucursal, Id_CondicionPago, Id_Emp1, Estado) "
                                    "VALUES (1, 1, %1, %2, 20)")
                         .arg(condicion)
                         .arg(empresa));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        m_firma.mensajes();
        namespace G = GanchosRecategorizar;
        G::getCantComprobantesEmpresa = [](int empresa, const SetOfTipoComprobante& tipos,
                                            const SetOfEstadoComprobante& estados, const QDate& desde, const QDate& hasta) {
            QString sql = QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE Id_Empresa = %1").arg(empresa);
            if (!tipos.estaVacio())
                sql += QStringLiteral(" AND TipoComprobante IN (%1)").arg(lista(tipos));
            if (!estados.estaVacio())
                sql += QStringLiteral(" AND Estado IN (%1)").arg(lista(estados));
            if (desde.isValid())
                sql += QStringLiteral(" AND Fecha >= ") + FechaSQL(desde);
            if (hasta.isValid())
                sql += QStringLiteral(" AND Fecha <= ") + FechaSQL(hasta);
            return entero(sql);
        };
        G::getIdUltComprobanteEmpresaXFecha = [](const SetOfTipoComprobante& tipos, int empresa) {
            return qMax(0, entero(QStringLiteral("SELECT Id_Comprobante FROM Facturas WHERE Id_Empresa = %1 AND "
                                                 "TipoComprobante IN (%2) ORDER BY Fecha DESC LIMIT 1")
                                      .arg(empresa)
                                      .arg(lista(tipos))));
        };
        G::getFechaComprobante
            = [](int id) { return fecha(QStringLiteral("SELECT Fecha FROM Facturas WHERE Id_Comprobante = %1").arg(id)); };
        G::getVenceComprobante
            = [](int id) { return fecha(QStringLiteral("SELECT Vence FROM Facturas WHERE Id_Comprobante = %1").arg(id)); };
        G::tiposCobros = [] { return SetOfTipoComprobante { 45 }; };
        ejecutar(QStringLiteral("INSERT INTO CondicionesPago (Id_CondicionPago, TipoCondicionPago, Descripcion, Estado) "
                                "VALUES (101, 1, 'Financiado', 20), (102, 1, 'REFINANCIADO', 20), "
                                "(103, 1, 'Contado especial', 20)"));
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Estado) "
                                "VALUES (50, 1, 1, 'C50', 'Analizada', 'C', 20)"));
    }
    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void clasificar_data()
    {
        QTest::addColumn<int>("condicion");
        QTest::addColumn<TDocs>("docs");
        QTest::addColumn<TDestinoCliente>("destino");
        using D = TDocs;
        const auto M = TDestinoCliente::Moroso;
        const auto A = TDestinoCliente::Activo;
        const auto O = TDestinoCliente::Omitido;
        QTest::newRow("sin proyecto") << 0 << D { { 39, 2, -300, -300 } } << O;
        QTest::newRow("financiado: tantas cuotas vencidas como el límite")
            << 101 << D { { 39, 2, -10, -10 }, { 39, 2, 0, 0 }, { 39, 2, 1, 1 } } << M;
        QTest::newRow("financiado: una menos") << 101 << D { { 39, 2, -10, -10 }, { 39, 2, 1, 1 }, { 39, 2, 30, 30 } } << A;
        QTest::newRow("financiado sin cuotas") << 101 << D { { 93, 2, -10, -10 } } << O;
        QTest::newRow("contado: cobro justo hace los días") << 1 << D { { 93, 2, -90, -90 }, { 42, 1, -60, -60 } } << A;
        QTest::newRow("contado: un día más") << 1 << D { { 93, 2, -90, -90 }, { 42, 1, -61, -61 } } << M;
        QTest::newRow("contado sin cobro ni cuota") << 1 << D { { 93, 2, -400, -400 } } << A;
        QTest::newRow("contado sin impagos") << 1 << D { { 93, 1, -400, -400 } } << O;
        QTest::newRow("contado: vence la última cuota") << 1 << D { { 94, 2, -5, -5 }, { 39, 1, -5, -90 } } << M;
        QTest::newRow("otra condición: cobro reciente") << 103 << D { { 45, 1, -10, -10 } } << A;
        QTest::newRow("refinanciado sin impagos") << 102 << D { { 39, 1, -10, -10 } } << O;
        QTest::newRow("refinanciado con impagos") << 102 << D { { 1, 2, -100, -100 }, { 42, 1, -70, -70 } } << M;
    }
    void clasificar()
    {
        QFETCH(int, condicion);
        QFETCH(TDocs, docs);
        QFETCH(TDestinoCliente, destino);
        proyecto(50, condicion);
        documentos(docs);
        QCOMPARE(ClasificarCliente(50, 2, 60, m_hoy), destino);
    }

    // The whole task: the candidates leave out the excluded categories (No Intimar never changes),
    // every company's category is backed up each run, and both result lists are shown.
    void tareaCompleta()
    {
        ejecutar(QStringLiteral("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria, Estado) VALUES "
                                "(11, 1, 'Activos', 20), (12, 1, 'Morosos', 20), (13, 1, 'Cancelados', 20), "
                                "(14, 1, 'Baja', 20), (15, 1, 'Incobrables', 20), (16, 1, 'No Intimar', 20)"));
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
                                "Id_Categoria, Estado) VALUES (60, 1, 1, 'M60', 'Deudor SA', 'C', 11, 20), "
                                "(61, 1, 1, 'A61', 'Cumplidor SRL', 'C', 12, 20), "
                                "(62, 1, 1, 'N62', 'No intimar', 'C', 16, 20)"));
        ejecutar(QStringLiteral("UPDATE Empresas SET Id_Categoria = 11 WHERE Id_Empresa = 50"));
        proyecto(50, 0);
        for (int e : { 60, 61, 62 })
            proyecto(e, 101);
        const QString hoy = QStringLiteral("CURDATE()");
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Empresa, TipoComprobante, Estado, Fecha) VALUES "
                                "(1, 60, 39, 2, %1 - INTERVAL 40 DAY), (1, 60, 39, 2, %1 - INTERVAL 10 DAY), "
                                "(1, 61, 39, 1, %1 - INTERVAL 40 DAY), (1, 62, 39, 2, %1 - INTERVAL 40 DAY), "
                                "(1, 62, 39, 2, %1 - INTERVAL 10 DAY)")
                     .arg(hoy));
        const int respaldos = entero(QStringLiteral("SELECT COUNT(*) FROM EmpCatBak"));
        const int empresas = entero(QStringLiteral("SELECT COUNT(*) FROM Empresas"));

        QStringList titulos;
        QStringList notas;
        const QStringList categorias { "Activos", "Morosos", "Cancelados", "Baja", "Incobrables", "No Intimar" };
        int categoria = 0;
        QTimer reloj;
        reloj.setInterval(10);
        connect(&reloj, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || qobject_cast<QProgressDialog*>(d) || d->property("visto").toBool())
                return;
            d->setProperty("visto", true);
            titulos << d->windowTitle();
            if (d->windowTitle().startsWith(QLatin1String("Seleccione Categoria"))) {
                auto* grilla = d->findChild<QTableView*>();
                const QAbstractItemModel* m = grilla->model();
                for (int f = 0; f < m->rowCount(); ++f)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->index(f, c).data().toString() == categorias.value(categoria))
                            grilla->setCurrentIndex(m->index(f, c));
                ++categoria;
                QTest::keyClick(d, Qt::Key_F2);
            } else if (d->windowTitle().startsWith(QLatin1String("Empresas establecidas"))) {
                capturarVentana(d, d->windowTitle().startsWith(QLatin1String("Empresas establecidas como Morosos"))
                        ? QStringLiteral("RecategorizarMorosos")
                        : QStringLiteral("RecategorizarClientes"));
                auto* memo = d->findChild<QPlainTextEdit*>();
                notas << (memo ? memo->toPlainText() : d->findChild<QTextEdit*>()->toPlainText());
                d->reject();
            } else {
                QTest::keyClick(d, Qt::Key_F2);
            }
        });
        reloj.start();
        RecategorizarClientes(SetOfClasesEmpresas { 'C' }, 2, 60);
        reloj.stop();
        QCOMPARE(titulos,
            QStringList({ "Días a conciderar", "Cuotas vencidas", "Seleccione Categoria Clientes Activos",
                "Seleccione Categoria Clientes Morosos", "Seleccione Categoria Clientes Cancelados",
                "Seleccione Categoria Dados de Baja", "Seleccione Categoria Incobrables",
                "Seleccione Categoria No Intimar", "Empresas establecidas como Morosos (1)",
                "Empresas establecidas como Clientes (1)" }));
        QCOMPARE(notas, QStringList({ "M60        - Deudor SA", "A61        - Cumplidor SRL" }));
        QSqlQuery q(ConexionDtMod());
        QVERIFY(q.exec(QStringLiteral("SELECT GROUP_CONCAT(Id_Categoria ORDER BY Id_Empresa) FROM Empresas "
                                      "WHERE Id_Empresa IN (50, 60, 61, 62)"))
            && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("11,12,11,16"));
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM EmpCatBak")), respaldos + empresas);
        QVERIFY(m_firma.mensajes().vacio());
    }
};

QTEST_MAIN(TstRecategorizarClientes)
#include "tst_RecategorizarClientes.moc"
