// The current-account screens as a user drives them: the statement and its printed form, the tree
// by category, the debit dialog, the transfer, the consolidation, the balance reports, and the
// main window showing the consolidation only to users who hold its action. With NV_CAPTURAS set
// the screens and the statement's pages are saved as pictures.
//
// Fixture: A1 (pesos, category "Mayoristas") with entries 2024-01-10 +100, 2024-02-05 a debit of 20
// (no. 9) and a credit of 5 (no. 3); USD1 (dollars, no category). Session user 7, profile 20, with
// permissions 30 and 6.

#include "Acciones.h"
#include "CtaCteBorrarDeEmpresa.h"
#include "CtaCteDatos.h"
#include "CtaCteDebitoCredito.h"
#include "CtaCteEmpresa.h"
#include "CtaCteEmpresaTodas.h"
#include "CtaCteRptSaldos.h"
#include "DtMod.h"
#include "DtModCuentas.h"
#include "Empresas.h"
#include "FrmPrincipal.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarReportes.h"
#include "TiposComprobantes.h"
#include "qmkNumero.h"
#include "qmkReporte.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using Accion = std::function<void(QDialog*)>;

namespace {

Accion acepta()
{
    return [](QDialog* d) {
        auto* b = d->findChild<QPushButton*>(QStringLiteral("BtnAceptar"));
        if (b && b->isEnabled())
            b->click();
        else
            d->accept();
    };
}

Accion cancela()
{
    return [](QDialog* d) { d->reject(); };
}

Accion codigo(const QString& cod)
{
    return [cod](QDialog* d) {
        auto* c = hijo<QLineEdit>(d, "JvEditCod");
        QVERIFY(c);
        c->setText(cod);
        emit c->editingFinished();
        acepta()(d);
    };
}

Accion periodo(const QDate& desde, const QDate& hasta)
{
    return [desde, hasta](QDialog* d) {
        auto* de = hijo<QDateEdit>(d, "DTPckFDesde");
        auto* a = hijo<QDateEdit>(d, "DTPckFHasta");
        QVERIFY(de && a);
        de->setDate(desde);
        a->setDate(hasta);
        acepta()(d);
    };
}

Accion fecha(const QDate& f)
{
    return [f](QDialog* d) {
        auto* e = hijo<QDateEdit>(d, "DtTmPckFecha");
        QVERIFY(e);
        e->setDate(f);
        acepta()(d);
    };
}

QStringList textos(const QList<TReporteCompuesto>& rs, const QString& nombre)
{
    QStringList t;
    for (const TReporteCompuesto& r : rs)
        for (const TPaginaReporte& p : r.paginas)
            t += p.Textos(nombre);
    return t;
}

// Runs a modal entry with its dialogs answered in order and fails when one was left waiting.
void conDialogos(const std::function<void()>& abrir, QList<Accion> pasos, QStringList* vistos = nullptr)
{
    QObject ambito;
    alAbrirseEnOrden(nullptr, vistos, std::move(pasos), &ambito);
    abrir();
}

} // namespace

class TstCtaCteUi : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_ctacteui"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    int m_a = 0;
    int m_dolar = 0;
    QList<TReporteCompuesto> m_vistos;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // A company of the active branch; columna and dato add one more column.
    int empresa(const QString& codigo, QChar clase, QChar divisa,
        const QString& columna = QStringLiteral("Telefono"), const QString& dato = QStringLiteral("NULL"))
    {
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CuentaCC, Divisa, "
            "Estado, %1) VALUES (1, 1, '%2', 'Empresa %2', '%3', TRUE, '%4', 20, %5)")
                     .arg(columna, codigo, QString(clase), QString(divisa), dato));
        return valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    }
    void entrada(int idEmpresa, const QString& fecha, double importe, int tipo = 12, const QString& nro = "1",
        QChar divisa = u'P')
    {
        ejecutar(QStringLiteral(
            "INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Empresa, Fecha, Importe, "
            "TipoComprobante, NroPtoVta, NroComprobante, Divisa, Estado) VALUES "
            "(1, 1, 1, %1, '%2', %3, %4, '0001', '%5', '%6', 20)")
                     .arg(idEmpresa)
                     .arg(fecha)
                     .arg(importe, 0, 'f', 2)
                     .arg(tipo)
                     .arg(nro, QString(divisa)));
    }
    TREmpresa leer(int id)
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
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar("UPDATE Sucursales SET Moneda = 'P' WHERE Id_Sucursal = 1");
        ejecutar("UPDATE Divisas SET Valor = 1 WHERE Codigo = 'P'");
        ejecutar("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'");
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
                 "(1, 1, '0001', 'Mostrador', 20)");
        ejecutar(
            "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro, EsAutoIncremental) VALUES "
            "(1, 111, 1, FALSE), (1, 112, 1, FALSE)");
        ejecutar("INSERT INTO Usuarios (Id_Usuario, Usuario, Nombre, Id_Perfil, Estado) VALUES "
                 "(7, 'cajero', 'Cajero', 20, 20)");
        ejecutar("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Estado) VALUES "
                 "(7, 'cajero', 30, 20), (7, 'cajero', 6, 20)");
        ejecutar("INSERT INTO Empresas_Categorias (Id_Categoria, Categoria) VALUES (4, 'Mayoristas')");
        m_a = empresa(QStringLiteral("A1"), u'C', u'P', QStringLiteral("Id_Categoria"), QStringLiteral("4"));
        m_dolar = empresa(QStringLiteral("USD1"), u'C', u'D');
        CreaDtModEmpresas();
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.Usuario = QStringLiteral("cajero");
        UsuarioActivo.IdPerfil = 20;
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        FijarVistaPreviaReportes([this](const TReporteCompuesto& r) { m_vistos << r; });
    }
    void cleanupTestCase()
    {
        FijarVistaPreviaReportes(nullptr);
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init()
    {
        ejecutar("DELETE FROM CCEmpre");
        ejecutar("DELETE FROM CCEmpreInxSaldos");
        ejecutar("DELETE FROM Facturas");
        ejecutar("DELETE FROM ComprobantesAfectadosSaldos");
        entrada(m_a, "2024-01-10", 100);
        entrada(m_a, "2024-02-05", 20, 111, QStringLiteral("9"));
        entrada(m_a, "2024-02-05", -5, 112, QStringLiteral("3"));
        m_vistos.clear();
        m_msj.limpiar();
    }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // The statement of a given company: the period is asked, the rows and balances shown, and
    // the period asked again until cancelled.
    void estadoEnPantalla()
    {
        QStringList vistos;
        int filas = -1;
        QString total;
        QString anterior;
        conDialogos([&] { AbrirCuentaCorrienteMuestra(leer(m_a), false); },
            { periodo(QDate(2024, 2, 1), QDate(2024, 2, 29)),
                [&](QDialog* d) {
                    auto* grilla = hijo<QTableView>(d, "DBGrid");
                    QVERIFY(grilla);
                    filas = grilla->model()->rowCount();
                    total = hijo<QLabel>(d, "LblSaldoTotal")->text();
                    anterior = hijo<QLabel>(d, "LblSaldoAnterior")->text();
                    capturarVentana(d, QStringLiteral("ctacte-estado"));
                    pulsar(d, Qt::Key_Escape);
                },
                cancela() },
            &vistos);
        QCOMPARE(vistos.size(), 3);
        QCOMPARE(filas, 2);
        QVERIFY2(total.endsWith(TextoImporte(115)), qPrintable(total));
        QVERIFY2(anterior.endsWith(TextoImporte(100)), qPrintable(anterior));
    }

    // A long account shows its first rows before the rest is read, and more as the user scrolls to
    // the end; printing and a click on a column's title (which sorts over every row) read them all,
    // and the last running balance is the account's.
    void estadoLargo()
    {
        // 400 more rows of 1.00 in February, 40 a day.
        ejecutar("INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Empresa, Fecha, Importe, "
                 "TipoComprobante, NroPtoVta, NroComprobante, Divisa, Estado) "
                 "SELECT 1, 1, 1, "
            + QByteArray::number(m_a)
            + ", '2024-02-06' + INTERVAL (seq DIV 40) DAY, 1, 12, '0001', seq, 'P', 20 FROM seq_1_to_400");
        int primeras = -1;
        int desplazadas = -1;
        int ordenadas = -1;
        QString saldoFinal;
        conDialogos([&] { AbrirCuentaCorrienteMuestra(leer(m_a), false); },
            { periodo(QDate(2024, 2, 1), QDate(2024, 2, 29)),
                [&](QDialog* d) {
                    auto* grilla = hijo<QTableView>(d, "DBGrid");
                    QVERIFY(grilla);
                    primeras = grilla->model()->rowCount();
                    grilla->scrollToBottom();
                    QCoreApplication::processEvents();
                    desplazadas = grilla->model()->rowCount();
                    pulsar(d, Qt::Key_F7);
                    const int cSaldo = [&] {
                        for (int c = 0; c < grilla->model()->columnCount(); ++c)
                            if (grilla->model()->headerData(c, Qt::Horizontal) == QStringLiteral("Saldo"))
                                return c;
                        return -1;
                    }();
                    QVERIFY(cSaldo >= 0);
                    emit grilla->horizontalHeader()->sectionClicked(
                        grilla->horizontalHeader()->logicalIndex(0));
                    ordenadas = grilla->model()->rowCount();
                    saldoFinal = grilla->model()->index(ordenadas - 1, cSaldo).data().toString();
                    pulsar(d, Qt::Key_Escape);
                },
                cancela() },
            nullptr);
        QVERIFY2(primeras > 0 && primeras < 402, qPrintable(QString::number(primeras)));
        QVERIFY2(desplazadas > primeras, qPrintable(QString::number(desplazadas)));
        QCOMPARE(ordenadas, 402);
        QCOMPARE(saldoFinal, TextoImporte(515));
        QCOMPARE(m_vistos.size(), 1);
        const QStringList saldos = textos(m_vistos, QStringLiteral("Saldo"));
        QCOMPARE(saldos.size(), 402);
        QCOMPARE(saldos.last(), TextoImporte(515));
    }

    // The printed statement: its rows, sums and balances; its pages as pictures.
    void estadoImpreso()
    {
        TFiltroCtaCte f { m_a, QDate(2024, 2, 1), QDate(2024, 2, 29), QString(), false };
        QVERIFY(ArmaCCTMP(f));
        QSqlQueryModel filas;
        QVERIFY(DtMod->AbrirModelo(&filas, SqlCtaCteEmpresa(f), QStringLiteral("tst")));
        const TDatosReporteCtaCte d { TituloCtaCte(leer(m_a), f.desde, f.hasta), f.desde, f.hasta,
            SaldosCtaCte(m_a, f.desde, f.hasta), true };
        const TReporteCompuesto r = ComponerReporteCtaCte(d, filas);
        QCOMPARE(r.paginas.size(), 1);
        const TPaginaReporte& p = r.paginas.first();
        QCOMPARE(p.filasDetalle, 2);
        QCOMPARE(p.Texto(QStringLiteral("Titulo")), d.titulo);
        QCOMPARE(p.Textos(QStringLiteral("Saldo")), QStringList({ TextoImporte(95), TextoImporte(115) }));
        // Previous balance, debit sum, credit sum, period, current, after.
        QCOMPARE(QStringList({ p.Texto("Valor0"), p.Texto("Valor1"), p.Texto("Valor2"), p.Texto("Valor3"),
                     p.Texto("Valor4"), p.Texto("Valor5") }),
            QStringList({ TextoImporte(100), TextoImporte(20), TextoImporte(5), TextoImporte(15),
                TextoImporte(115), TextoImporte(0) }));
        QVERIFY(p.Texto(QStringLiteral("Rotulo0")).startsWith(QStringLiteral("Saldo Anterior al ")));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("estado.pdf"));
        QVERIFY(GuardarReportePdf(r, pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
        if (!carpeta.isEmpty()) {
            QFile::copy(pdf, carpeta + QStringLiteral("/ctacte-estado.pdf"));
            for (int i = 0; i < r.paginas.size(); ++i) {
                const qreal escala = 1.5;
                QImage img((r.tamanio * escala).toSize(), QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter pintor(&img);
                DibujarPagina(pintor, r.paginas[i], escala);
                pintor.end();
                img.save(carpeta + QStringLiteral("/ctacte-estado-pag%1.png").arg(i + 1));
            }
        }
    }

    void arbolPorCategoria()
    {
        QStringList raices;
        int filas = -1;
        QString total;
        conDialogos([] { AbrirCuentaCorrienteMuestraTodas(); }, { [&](QDialog* d) {
            auto* combo = hijo<QComboBox>(d, "CmbAgrupacion");
            auto* arbol = hijo<QTreeWidget>(d, "TreeEmpresas");
            QVERIFY(combo && arbol);
            combo->setCurrentIndex(1);
            hijo<QPushButton>(d, "BtnAgrupar")->click();
            for (int i = 0; i < arbol->topLevelItemCount(); ++i)
                raices << arbol->topLevelItem(i)->text(0);
            // A group node shows nothing; a company node its statement.
            emit arbol->itemDoubleClicked(arbol->topLevelItem(0), 0);
            QTreeWidgetItem* mayoristas = arbol->topLevelItem(0);
            arbol->expandAll();
            emit arbol->itemDoubleClicked(mayoristas->child(0), 0);
            filas = hijo<QTableView>(d, "DBGridCtaCte")->model()->rowCount();
            total = hijo<QLabel>(d, "LblSaldoTotal")->text();
            QTest::qWait(50);
            capturarVentana(d, QStringLiteral("ctacte-arbol-categorias"));
            pulsar(d, Qt::Key_Escape);
        } });
        QCOMPARE(raices,
            QStringList({ QStringLiteral("Mayoristas (1) : ") + TextoImporte(115),
                QStringLiteral("Sin Categoría (1) : ") + TextoImporte(0) }));
        QCOMPARE(filas, 3);
        QVERIFY2(total.endsWith(TextoImporte(115)), qPrintable(total));
    }

    // A debit typed on the dialog is written, and the company is asked again.
    void debitoEnPantalla()
    {
        QStringList vistos;
        conDialogos([] { AbrirCtaCteDebitoCredito(0, TREmpresa()); },
            { codigo(QStringLiteral("A1")),
                [](QDialog* d) {
                    hijo<QLineEdit>(d, "EdtConcepto")->setText(QStringLiteral("ajuste de precio"));
                    emit hijo<QLineEdit>(d, "EdtConcepto")->editingFinished();
                    hijo<QDoubleSpinBox>(d, "EdtImporte")->setValue(100);
                    capturarVentana(d, QStringLiteral("ctacte-debito"));
                    acepta()(d);
                },
                cancela() },
            &vistos);
        QCOMPARE(vistos.value(1), QStringLiteral("Débito a la Cta.Cte. de Empresa A1"));
        QCOMPARE(vistos.size(), 3);
        QCOMPARE(GetSaldoCtaCte(m_a), 215.0);
        QCOMPARE(valor("SELECT Concepto FROM Facturas").toString(), QStringLiteral("Ajuste de precio"));
    }

    void movimientoEnPantalla()
    {
        QString destino;
        conDialogos([] { AbrirCtaCteMovimientoEntreCtas(); },
            { codigo(QStringLiteral("A1")), codigo(QStringLiteral("USD1")), [&](QDialog* d) {
                 hijo<QLineEdit>(d, "EdtConcepto")->setText(QStringLiteral("Pase"));
                 hijo<QDoubleSpinBox>(d, "EdtImporte")->setValue(100);
                 destino = hijo<QLineEdit>(d, "EdtImporteDestino")->text();
                 capturarVentana(d, QStringLiteral("ctacte-movimiento"));
                 acepta()(d);
             } });
        QCOMPARE(destino, FormatFloat(GetFormatoImporte(), 0.1));
        QCOMPARE(GetSaldoCtaCte(m_a), 15.0);
        QCOMPARE(GetSaldoCtaCte(m_dolar), 0.1);
        QCOMPARE(valor("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos").toInt(), 1);
    }

    // The consolidation asks before it writes; the balance typed over is the one consolidated.
    void eliminarEnPantalla()
    {
        m_msj.responder(mrYes);
        conDialogos([] { AbrirCtaCteBorrarDeEmpresa(); },
            { codigo(QStringLiteral("A1")),
                [](QDialog* d) {
                    hijo<QDateTimeEdit>(d, "EdtFechaHasta")
                        ->setDateTime(QDateTime(QDate(2024, 1, 31), QTime(12, 0)));
                    emit hijo<QDateTimeEdit>(d, "EdtFechaHasta")->editingFinished();
                    QCOMPARE(hijo<QDoubleSpinBox>(d, "EdtSaldo")->value(), 100.0);
                    hijo<QDoubleSpinBox>(d, "EdtSaldo")->setValue(90);
                    capturarVentana(d, QStringLiteral("ctacte-eliminar"));
                    acepta()(d);
                },
                cancela() });
        QCOMPARE(m_msj.textos().size(), 1);
        QVERIFY(m_msj.ultimo().texto.contains(QStringLiteral("IRREVERSIBLE")));
        m_msj.limpiar();
        QCOMPARE(GetSaldoCtaCte(m_a), 90 + 20 - 5.0);
        QCOMPARE(valor("SELECT COUNT(*) FROM CCEmpre WHERE Estado = 22").toInt(), 1);
    }

    // A credit balance goes under "Haber" and into its total.
    void saldosGeneralesInforme()
    {
        const int g = empresa(QStringLiteral("G1"), u'G', u'P');
        entrada(g, "2024-03-01", -300);
        m_msj.responder(mrYes);
        conDialogos([] { AbrirCtaCteRptSaldos(); }, { fecha(QDate(2024, 12, 31)), cancela() });
        QCOMPARE(m_vistos.size(), 1);
        const TPaginaReporte& p = m_vistos.first().paginas.first();
        QVERIFY(p.Textos(QStringLiteral("Haber")).contains(TextoImporte(300)));
        QVERIFY(p.Texto(QStringLiteral("TotalHaber")).endsWith(TextoImporte(300)));
        QVERIFY(p.Texto(QStringLiteral("TotalDebe")).endsWith(TextoImporte(115)));
        m_msj.limpiar();
        ejecutar(QStringLiteral("DELETE FROM Empresas WHERE Id_Empresa = %1").arg(g));
    }

    // One report per seller and currency; a seller without debit balances gets none.
    void unInformePorVendedorYDivisa()
    {
        const int v1 = empresa(QStringLiteral("V1"), u'V', u'P');
        const int v2 = empresa(QStringLiteral("V2"), u'V', u'P');
        const int v3 = empresa(QStringLiteral("V3"), u'V', u'P');
        ejecutar(QStringLiteral("UPDATE Empresas SET Id_Vendedor = %1 WHERE Id_Empresa IN (%2, %3)")
                     .arg(v1)
                     .arg(m_a)
                     .arg(m_dolar));
        const int c
            = empresa(QStringLiteral("C9"), u'C', u'P', QStringLiteral("Id_Vendedor"), QString::number(v2));
        entrada(c, "2024-01-01", 50);
        entrada(m_dolar, "2024-01-01", 5, 12, QStringLiteral("1"), u'D');
        m_msj.responder(mrNo); // ordered by balance
        m_msj.responder(mrYes); // every seller
        m_msj.responder(mrYes); // previewed
        conDialogos([] { AbrirCtaCteRptSDebeHaberXVendedor(); }, { fecha(QDate(2024, 12, 31)) });
        QStringList titulos = textos(m_vistos, QStringLiteral("Titulo"));
        for (QString& t : titulos)
            t = t.section(QStringLiteral(" en "), 1).replace(u'\n', u'|');
        QCOMPARE(titulos.size(), 3);
        QVERIFY2(titulos.filter(QStringLiteral("V1 - ")).size() == 2, qPrintable(titulos.join(u',')));
        QVERIFY2(titulos.filter(QStringLiteral("V2 - ")).size() == 1, qPrintable(titulos.join(u',')));
        QCOMPARE(m_msj.textos().filter(QStringLiteral("distintas divisas")).size(), 1);
        m_msj.limpiar();
        ejecutar(QStringLiteral("UPDATE Empresas SET Id_Vendedor = NULL"));
        ejecutar(QStringLiteral("DELETE FROM Empresas WHERE Id_Empresa IN (%1, %2, %3, %4)")
                     .arg(v1)
                     .arg(v2)
                     .arg(v3)
                     .arg(c));
    }

    // Only a user who holds the consolidation's action finds it in the main window.
    void eliminarSoloConLaAccion_data()
    {
        QTest::addColumn<bool>("otorgada");
        QTest::newRow("con la accion") << true;
        QTest::newRow("sin la accion") << false;
    }
    void eliminarSoloConLaAccion()
    {
        QFETCH(bool, otorgada);
        ejecutar("DELETE FROM UsuariosALists");
        ejecutar(QStringLiteral(
            "INSERT INTO UsuariosALists (Id_Usuario, Usuario, Id_AList, ActionListName, Activo, Estado) "
            "SELECT 7, 'cajero', Id_AList, ActionListName, TRUE, 20 FROM zttables.ActionsLists "
            "WHERE ActionListName IN ('ActEmpCtaCteDeUnaEmpresaMuestra'%1)")
                     .arg(otorgada ? QStringLiteral(", 'ActTAdminEmpresasBorraCtaCte'") : QString()));
        // The grants are read again by the window's set-up; the screens are those of the program.
        DtMod->MyQAListsUsuarios()->clear();
        RegistrarCuentasCorrientes();
        TFrmPrincipal w;
        w.Inicializar();
        const QList<QAction*> lugares = w.Lugares(QStringLiteral("ActTAdminEmpresasBorraCtaCte"));
        QVERIFY(!lugares.isEmpty());
        for (const QAction* a : lugares)
            QCOMPARE(a->isVisible() && a->isEnabled(), otorgada);
        for (const QAction* a : w.Lugares(QStringLiteral("ActEmpCtaCteDeUnaEmpresaMuestra")))
            QVERIFY(a->isVisible());
        m_msj.limpiar();
        RegistroPantallas::Limpiar();
    }
};

QTEST_MAIN(TstCtaCteUi)
#include "tst_CtaCteUi.moc"
