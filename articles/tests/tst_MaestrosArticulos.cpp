// The brands, payment terms and stock movement types screens, driven as a user would, on a firm
// database made by the program's own creation routine. Own companies 1 (active) and 2.

#include "ArticuloMensajes.h"
#include "ArticulosABMDescripcionAdicional.h"
#include "ArticulosMarcasABM.h"
#include "ArticulosMensajes.h"
#include "CondicionesPagosABM.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TiposMovsStockABM.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QStyledItemDelegate>
#include <QtTest>

Q_DECLARE_METATYPE(Conjunto256)

namespace {

QPushButton* boton(QDialog* d, const QString& texto)
{
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    qWarning("no button %s", qPrintable(texto));
    return nullptr;
}

void clic(QDialog* d, const QString& texto)
{
    if (QPushButton* b = boton(d, texto))
        b->click();
}

void escribir(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// The texts a column shows, through the grid's delegate for it.
QStringList mostrados(QDialog* d, const QString& titulo)
{
    auto* grilla = d->findChild<QTableView*>();
    const QAbstractItemModel* m = grilla->model();
    QStringList r;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grilla->isColumnHidden(c) || m->headerData(c, Qt::Horizontal).toString() != titulo)
            continue;
        auto* delegado = qobject_cast<QStyledItemDelegate*>(grilla->itemDelegateForColumn(c));
        for (int f = 0; f < m->rowCount(); ++f) {
            const QVariant v = m->data(m->index(f, c));
            r << (delegado ? delegado->displayText(v, QLocale()) : v.toString());
        }
    }
    return r;
}

int filaActual(QDialog* d)
{
    return d->findChild<QTableView*>()->currentIndex().row();
}

} // namespace

class TstMaestrosArticulos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_msj.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void marcasAltaEdicionYBaja();
    void pickerDeMarcas();
    void condicionesPorTipo_data();
    void condicionesPorTipo();
    void condicionesAltaYBaja();
    void tiposMovsPorDefectoUnaVez();
    void pickerDeTiposPorDireccion();
    void tiposMovsSinFilasNoSeRepite();
    void notasDeArticulo();
    void descripcionAdicional();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    NvTestDb m_db { QStringLiteral("tst_maestros_art"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstMaestrosArticulos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    Ganchos::idUsuarioActivo = [] { return 7; };
}

void TstMaestrosArticulos::cleanupTestCase()
{
    Ganchos::idUsuarioActivo = nullptr;
    m_firma.liberar();
}

void TstMaestrosArticulos::marcasAltaEdicionYBaja()
{
    ejecutar("DELETE FROM Articulos_Marcas");
    quint16 id = 0;
    // A name typed in small letters gets its first letter in capital, the rest as typed; F2 saves
    // the brand being written and closes.
    alAbrirse([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("ABM de Marcas de Articulos"));
        QVERIFY(!d->findChild<QLineEdit*>(QStringLiteral("EdtBuscar"))->isVisible());
        clic(d, QStringLiteral("&Nuevo"));
        escribir(d->findChild<QLineEdit*>(QStringLiteral("EdtMarca")), QStringLiteral("martillos DelSur"));
        clic(d, QStringLiteral("&Grabar"));
        clic(d, QStringLiteral("&Nuevo"));
        escribir(d->findChild<QLineEdit*>(QStringLiteral("EdtMarca")), QStringLiteral("zeta roja"));
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirArticulosMarcasABM(true, id), mrOk);
    QCOMPARE(valor("SELECT GROUP_CONCAT(CONCAT(Marca, '/', Id_Entidad, '/', Estado) ORDER BY Id_Marca) "
                   "FROM Articulos_Marcas")
                 .toString(),
        QStringLiteral("Martillos DelSur/1/20,Zeta roja/1/20"));
    QCOMPARE(int(id), valor("SELECT Id_Marca FROM Articulos_Marcas WHERE Marca = 'Zeta roja'").toInt());

    // Deleting asks first; No keeps the brand, Yes marks it deleted and it leaves the list.
    alAbrirse([this](QDialog* d) {
        QCOMPARE(mostrados(d, QStringLiteral("Marca")),
            QStringList({ QStringLiteral("Martillos DelSur"), QStringLiteral("Zeta roja") }));
        capturarVentana(d, QStringLiteral("marcas_abm"));
        clic(d, QStringLiteral("&Elimina"));
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Seguro de eliminar la marca \"Zeta roja\"?") });
        m_msj.limpiar();
        QCOMPARE(mostrados(d, QStringLiteral("Marca")).size(), 2);
        m_msj.responder(mrYes);
        clic(d, QStringLiteral("&Elimina"));
        m_msj.limpiar();
        QCOMPARE(mostrados(d, QStringLiteral("Marca")), QStringList { QStringLiteral("Martillos DelSur") });
        pulsar(d, Qt::Key_Escape);
    });
    QCOMPARE(AbrirArticulosMarcasABM(true, id), mrCancel);
    QCOMPARE(valor("SELECT Estado FROM Articulos_Marcas WHERE Marca = 'Zeta roja'").toInt(), 22);
}

void TstMaestrosArticulos::pickerDeMarcas()
{
    ejecutar("DELETE FROM Articulos_Marcas");
    ejecutar("INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES (11, 1, 'Bosch', 20), "
             "(12, 1, 'Acme', 20), (13, 1, 'Borrada', 22), (14, 2, 'Ajena', 20), (15, 1, 'Black & Decker', 20)");
    // Id 0 opens on the first brand by name; "Sin Marca" cancels and leaves the caller's brand.
    quint16 id = 0;
    alAbrirse([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Seleccione Marca"));
        QVERIFY(!d->findChild<QLineEdit*>(QStringLiteral("EdtMarca"))->isVisible());
        QVERIFY(!boton(d, QStringLiteral("&Nuevo"))->isVisible());
        QCOMPARE(mostrados(d, QStringLiteral("Marca")),
            QStringList({ QStringLiteral("Acme"), QStringLiteral("Black & Decker"), QStringLiteral("Bosch") }));
        QCOMPARE(filaActual(d), 0);
        capturarVentana(d, QStringLiteral("marcas_seleccion"));
        clic(d, QStringLiteral("Sin Marca"));
    });
    QCOMPARE(AbrirArticulosMarcasABM(false, id), mrCancel);
    QCOMPARE(int(id), 0);

    // The search takes the text as it stands (quotes and wildcards included); Enter in the box
    // searches, Enter on the list accepts.
    id = 12;
    alAbrirse([](QDialog* d) {
        auto* buscar = d->findChild<QLineEdit*>(QStringLiteral("EdtBuscar"));
        QVERIFY(buscar->isVisible());
        const struct {
            const char* texto;
            QStringList marcas;
        } casos[] = {
            { "o'", {} },
            { "%", {} },
            { "OS", { QStringLiteral("Bosch") } },
            { "", { QStringLiteral("Acme"), QStringLiteral("Black & Decker"), QStringLiteral("Bosch") } },
            { "b", { QStringLiteral("Black & Decker"), QStringLiteral("Bosch") } },
        };
        for (const auto& c : casos) {
            escribir(buscar, QString::fromUtf8(c.texto));
            QTest::keyClick(buscar, Qt::Key_Return);
            QVERIFY2(d->isVisible(), c.texto);
            QCOMPARE(mostrados(d, QStringLiteral("Marca")), c.marcas);
        }
        QCOMPARE(filaActual(d), 0);
        auto* grilla = d->findChild<QTableView*>();
        grilla->setFocus();
        QTest::keyClick(grilla, Qt::Key_Down);
        QTest::keyClick(grilla, Qt::Key_Return);
    });
    QCOMPARE(AbrirArticulosMarcasABM(false, id), mrOk);
    QCOMPARE(int(id), 11);
}

void TstMaestrosArticulos::condicionesPorTipo_data()
{
    QTest::addColumn<Conjunto256>("tipos");
    QTest::addColumn<QStringList>("descripciones");
    const QStringList ctaCte { QStringLiteral("Cta.Cte 15 días F.F."), QStringLiteral("Cta.Cte 30 días F.F."),
        QStringLiteral("Cta.Cte 40 días F.F."), QStringLiteral("Cta.Cte 60 días F.F."),
        QStringLiteral("Cta.Cte 30/60 días F.F."), QStringLiteral("Cta.Cte 30/60/90 días F.F.") };
    QTest::newRow("cuenta corriente") << Conjunto256 { 2 } << ctaCte;
    QTest::newRow("contado y combinado") << Conjunto256 { 0, 1 } << QStringList { QStringLiteral("Contado") };
    QTest::newRow("sin conjunto")
        << Conjunto256 {} << QStringList { QStringLiteral("Contado"), QStringLiteral("Preguntar") } + ctaCte;
}

// The seeded terms by kind set, in picker mode; the chosen term's id and kind come back.
void TstMaestrosArticulos::condicionesPorTipo()
{
    QFETCH(Conjunto256, tipos);
    QFETCH(QStringList, descripciones);
    int id = 0;
    quint8 tipo = 99;
    alAbrirse([descripciones](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Seleccione Condición de pago"));
        QVERIFY(!boton(d, QStringLiteral("&Nuevo"))->isVisible());
        QCOMPARE(mostrados(d, QStringLiteral("Condición de Pago")), descripciones);
        capturarVentana(d, QStringLiteral("condiciones_seleccion_") + QString::number(descripciones.size()));
        auto* grilla = d->findChild<QTableView*>();
        grilla->setFocus();
        QTest::keyClick(grilla, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grilla, Qt::Key_Return);
    });
    QCOMPARE(AbrirCondicionesPagosABMSel(tipos, id, tipo), mrOk);
    QCOMPARE(valor(QStringLiteral("SELECT Descripcion FROM CondicionesPago WHERE Id_CondicionPago = %1").arg(id))
                 .toString(),
        descripciones.last());
    QCOMPARE(int(tipo), descripciones.last() == QStringLiteral("Contado") ? 1 : 2);
}

void TstMaestrosArticulos::condicionesAltaYBaja()
{
    int id = 4;
    quint8 tipo = 2;
    // A new term, then the deletion of "Cta.Cte 15 días F.F." (answered Yes).
    alAbrirse([this](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("ABM de Condiciones de Pago"));
        QCOMPARE(filaActual(d), 3);
        clic(d, QStringLiteral("&Nuevo"));
        auto* tipoCombo = d->findChild<QComboBox*>(QStringLiteral("EdtTipoCondicionPago"));
        QCOMPARE(tipoCombo->count(), 3);
        QCOMPARE(QApplication::focusWidget(), tipoCombo);
        tipoCombo->setCurrentIndex(2);
        emit tipoCombo->activated(2);
        escribir(d->findChild<QLineEdit*>(QStringLiteral("EdtDescripcion")), QStringLiteral("cheque a 45 dias"));
        auto* dias = d->findChild<QSpinBox*>(QStringLiteral("EdtDiasFVtoComprobante"));
        dias->setValue(45);
        clic(d, QStringLiteral("&Grabar"));
        auto* grilla = d->findChild<QTableView*>();
        grilla->setFocus();
        QTest::keyClick(grilla, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grilla, Qt::Key_Down);
        QTest::keyClick(grilla, Qt::Key_Down);
        m_msj.responder(mrYes);
        clic(d, QStringLiteral("&Elimina"));
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Seguro de eliminar la Condición de Pago?") });
        m_msj.limpiar();
        pulsar(d, Qt::Key_Escape);
    });
    QCOMPARE(AbrirCondicionesPagosABM(1, Conjunto256 {}, id, tipo), mrCancel);
    QCOMPARE(id, 4);
    QCOMPARE(valor("SELECT CONCAT(Descripcion, '/', TipoCondicionPago, '/', DiasFVtoComprobante, '/', Estado) "
                   "FROM CondicionesPago WHERE Id_CondicionPago > 8")
                 .toString(),
        QStringLiteral("Cheque a 45 dias/2/45/20"));
    QCOMPARE(valor("SELECT Estado FROM CondicionesPago WHERE Id_CondicionPago = 3").toInt(), 22);

    // Neither mode lists the deleted term.
    for (quint8 modo : { 0, 1 }) {
        alAbrirse([](QDialog* d) {
            QVERIFY(!mostrados(d, QStringLiteral("Condición de Pago")).contains(QStringLiteral("Cta.Cte 15 días F.F.")));
            QVERIFY(mostrados(d, QStringLiteral("Condición de Pago")).contains(QStringLiteral("Cheque a 45 dias")));
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirCondicionesPagosABM(modo, Conjunto256 { 2 }, id, tipo), mrCancel);
    }
    ejecutar("UPDATE CondicionesPago SET Estado = 20 WHERE Id_CondicionPago = 3");
    ejecutar("DELETE FROM CondicionesPago WHERE Id_CondicionPago > 8");
}

void TstMaestrosArticulos::tiposMovsPorDefectoUnaVez()
{
    ejecutar("DELETE FROM Stock_TipoMovimientos");
    int id = 7;
    for (int vez = 0; vez < 2; ++vez) {
        alAbrirse([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("ABM de TiposMovsStock"));
            QCOMPARE(mostrados(d, QStringLiteral("Tipo")),
                QStringList({ QStringLiteral("Alta"), QStringLiteral("Baja"), QStringLiteral("Baja"),
                    QStringLiteral("Baja") }));
            QVERIFY(boton(d, QStringLiteral("&Nuevo"))->isVisible());
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirTiposMovsStockABM(1, true, id), mrCancel);
        QCOMPARE(id, 0);
    }
    QCOMPARE(valor("SELECT GROUP_CONCAT(CONCAT(IncStock, ' ', Motivo) ORDER BY Id_StkTMov SEPARATOR ', ') "
                   "FROM Stock_TipoMovimientos WHERE Id_Entidad = 1")
                 .toString(),
        QStringLiteral("1 Movimiento entre depositos, 0 Movimiento entre depositos, 0 Mortandad, 0 Destrucción"));
}

void TstMaestrosArticulos::pickerDeTiposPorDireccion()
{
    ejecutar("DELETE FROM Stock_TipoMovimientos");
    ejecutar("INSERT INTO Stock_TipoMovimientos (Id_StkTMov, Id_Entidad, IncStock, Motivo, Estado) VALUES "
             "(1, 1, TRUE, 'Devolución', 20), (2, 1, FALSE, 'Rotura', 20), (3, 1, FALSE, 'Vieja', 22), "
             "(4, 1, FALSE, 'Robo', 20)");
    const struct {
        bool incStock;
        const char* titulo;
        QStringList motivos;
        int elegido;
    } casos[] = {
        { false, "Seleccione tipo Movimiento Baja de Stock", { QStringLiteral("Rotura"), QStringLiteral("Robo") }, 4 },
        { true, "Seleccione tipo Movimiento Alta de Stock", { QStringLiteral("Devolución") }, 1 },
    };
    for (const auto& c : casos) {
        int id = 0;
        alAbrirse([&c](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString::fromUtf8(c.titulo));
            QVERIFY(!boton(d, QStringLiteral("&Nuevo"))->isVisible());
            QVERIFY(!d->findChild<QLineEdit*>(QStringLiteral("EdtMotivo"))->isVisible());
            QCOMPARE(mostrados(d, QStringLiteral("Motivo")), c.motivos);
            auto* grilla = d->findChild<QTableView*>();
            const QModelIndex ultima = grilla->model()->index(grilla->model()->rowCount() - 1, 2);
            grilla->setCurrentIndex(ultima);
            emit grilla->doubleClicked(ultima);
        });
        QCOMPARE(AbrirTiposMovsStockABM(0, c.incStock, id), mrOk);
        QCOMPARE(id, c.elegido);
    }
    QCOMPARE(valor("SELECT COUNT(*) FROM Stock_TipoMovimientos").toInt(), 4);
}

// The defaults are created once; when that fails the screen opens on what there is.
void TstMaestrosArticulos::tiposMovsSinFilasNoSeRepite()
{
    ejecutar("DELETE FROM Stock_TipoMovimientos");
    ejecutar("CREATE TRIGGER TrgFallaTiposMovs BEFORE INSERT ON Stock_TipoMovimientos FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin lugar'");
    int id = 3;
    alAbrirse([](QDialog* d) {
        QCOMPARE(d->findChild<QTableView*>()->model()->rowCount(), 0);
        QVERIFY(!boton(d, QStringLiteral("&Aceptar [F2]"))->isEnabled());
        pulsar(d, Qt::Key_Escape);
    });
    const int resultado = AbrirTiposMovsStockABM(0, false, id);
    ejecutar("DROP TRIGGER TrgFallaTiposMovs");
    QCOMPARE(resultado, mrCancel);
    QCOMPARE(id, 0);
    QCOMPARE(m_msj.entradas().size(), 1);
    QVERIFY2(m_msj.ultimo().texto.contains(QStringLiteral("sin lugar")), qPrintable(m_msj.ultimo().texto));
    m_msj.limpiar();
}

void TstMaestrosArticulos::notasDeArticulo()
{
    ejecutar("DELETE FROM Articulos_Mensajes");
    ejecutar("DELETE FROM Articulos");
    ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion) VALUES (31, 1, 'TOR-8', 'Tornillo')");
    const auto estado = [](QDialog* d) {
        return hijo<QLabel>(d, "LblCantidad")->text() + u'|' + hijo<QGroupBox>(d, "GrpMensaje")->title() + u'|'
            + hijo<QPlainTextEdit>(d, "MemMensaje")->toPlainText();
    };
    // Without notes; a note begun and abandoned with Esc stores nothing.
    alAbrirse([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Notas Artículo"));
        QCOMPARE(estado(d), QStringLiteral("No Posee Notas |Sin mensajes|"));
        QVERIFY(!boton(d, QStringLiteral("&Edita"))->isEnabled());
        QVERIFY(!boton(d, QStringLiteral("&Elimina"))->isEnabled());
        clic(d, QStringLiteral("&Nuevo"));
        QCOMPARE(hijo<QGroupBox>(d, "GrpMensaje")->title(), QStringLiteral("Mensajes Nuevo"));
        QTest::keyClicks(hijo<QPlainTextEdit>(d, "MemMensaje"), QStringLiteral("no se guarda"));
        pulsar(d, Qt::Key_Escape);
    });
    AbrirArticuloMensajes(31);
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos_Mensajes").toInt(), 0);

    // Two notes written one after the other: each dated with the server's date and carrying the
    // article's code and the user.
    for (const char* texto : { "Pedir al proveedor", "Revisar medida" }) {
        alAbrirse([texto](QDialog* d) {
            clic(d, QStringLiteral("&Nuevo"));
            QVERIFY(!hijo<QPlainTextEdit>(d, "MemMensaje")->isReadOnly());
            QTest::keyClicks(hijo<QPlainTextEdit>(d, "MemMensaje"), QString::fromUtf8(texto));
            pulsar(d, Qt::Key_F2);
        });
        AbrirArticuloMensajes(31);
    }
    QCOMPARE(valor("SELECT GROUP_CONCAT(CONCAT(Id_Articulo, ' ', CodArticulo, ' ', Fecha = CURDATE(), ' ', "
                   "Id_Usuario, ' ', Estado, ' ', Mensaje) ORDER BY Id_Articulo_Mensaje SEPARATOR ', ') "
                   "FROM Articulos_Mensajes")
                 .toString(),
        QStringLiteral("31 TOR-8 1 7 20 Pedir al proveedor, 31 TOR-8 1 7 20 Revisar medida"));

    // Opens on the newest; the first is edited, the newest deleted.
    alAbrirse([&](QDialog* d) {
        QCOMPARE(estado(d), QStringLiteral("Posee 2 Notas|Mensaje 2 de 2|Revisar medida"));
        capturarVentana(d, QStringLiteral("notas_articulo"));
        hijo<QPushButton>(d, "BtnPrimero")->click();
        QCOMPARE(estado(d), QStringLiteral("Posee 2 Notas|Mensaje 1 de 2|Pedir al proveedor"));
        hijo<QPushButton>(d, "BtnSiguiente")->click();
        m_msj.responder(mrYes);
        clic(d, QStringLiteral("&Elimina"));
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Eliminar Mensaje?") });
        m_msj.limpiar();
        QCOMPARE(estado(d), QStringLiteral("Posee 1 Notas|Mensaje 1 de 1|Pedir al proveedor"));
        clic(d, QStringLiteral("&Edita"));
        QVERIFY(!boton(d, QStringLiteral("&Nuevo"))->isEnabled());
        QTest::keyClicks(hijo<QPlainTextEdit>(d, "MemMensaje"), QStringLiteral(" urgente"));
        pulsar(d, Qt::Key_F2);
    });
    AbrirArticuloMensajes(31);
    QCOMPARE(valor("SELECT GROUP_CONCAT(CONCAT(Estado, ' ', Mensaje) ORDER BY Id_Articulo_Mensaje SEPARATOR ', ') "
                   "FROM Articulos_Mensajes")
                 .toString(),
        QStringLiteral("20 Pedir al proveedor urgente, 22 Revisar medida"));

    // Deleting the only note leaves none.
    alAbrirse([&](QDialog* d) {
        m_msj.responder(mrYes);
        clic(d, QStringLiteral("&Elimina"));
        m_msj.limpiar();
        QCOMPARE(estado(d), QStringLiteral("No Posee Notas |Sin mensajes|"));
        QVERIFY(!boton(d, QStringLiteral("&Edita"))->isEnabled());
        pulsar(d, Qt::Key_Escape);
    });
    AbrirArticuloMensajes(31);
    QCOMPARE(LeerMensajesArticulo(31).size(), 0);
}

void TstMaestrosArticulos::descripcionAdicional()
{
    ejecutar("DELETE FROM Articulos");
    ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, DescripcionAdicional1, "
             "DescripcionAdicional2) VALUES (31, 1, 'TOR-8', 'Tornillo', 'Acero', 'Zincado'), "
             "(32, 1, 'TOR-9', 'Otro', 'Intacto', NULL)");
    const QString largo = QStringLiteral("x").repeated(45);
    // Cancel discards; OK stores the three lines, each cut to 40.
    for (bool aceptar : { false, true }) {
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Observaciones Descripción Adicional"));
            QCOMPARE(hijo<QLabel>(d, "LblCodigo")->text(), QStringLiteral("TOR-8"));
            QCOMPARE(hijo<QLineEdit>(d, "EdtRenglon1")->text(), QStringLiteral("Acero"));
            QCOMPARE(hijo<QLineEdit>(d, "EdtRenglon2")->text(), QStringLiteral("Zincado"));
            escribir(hijo<QLineEdit>(d, "EdtRenglon2"), QString());
            escribir(hijo<QLineEdit>(d, "EdtRenglon3"), largo);
            capturarVentana(d, QStringLiteral("descripcion_adicional"));
            clic(d, aceptar ? QStringLiteral("&Aceptar") : QStringLiteral("&Cancelar"));
        });
        QCOMPARE(AbrirArticulosABMDescripcionAdicional(31), aceptar ? int(mrOk) : int(mrCancel));
    }
    QCOMPARE(valor("SELECT CONCAT_WS('|', DescripcionAdicional1, DescripcionAdicional2, DescripcionAdicional3) "
                   "FROM Articulos WHERE Id_Articulo = 31")
                 .toString(),
        QStringLiteral("Acero||") + largo.left(40));
    QVERIFY(GrabaDescripcionAdicional(31, { largo, QStringLiteral("b") }));
    QCOMPARE(valor("SELECT CONCAT_WS('|', DescripcionAdicional1, DescripcionAdicional2, DescripcionAdicional3) "
                   "FROM Articulos WHERE Id_Articulo = 31")
                 .toString(),
        largo.left(40) + QStringLiteral("|b|"));
    QCOMPARE(valor("SELECT DescripcionAdicional1 FROM Articulos WHERE Id_Articulo = 32").toString(),
        QStringLiteral("Intacto"));
    QCOMPARE(AbrirArticulosABMDescripcionAdicional(999), int(mrCancel));
}

QTEST_MAIN(TstMaestrosArticulos)
#include "tst_MaestrosArticulos.moc"
