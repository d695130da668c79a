// The vehicle register (dialog, browser, mass entry) and the customs dispatch browser and form,
// against a firm database made by the program's own creation routine.

#include "ConsultaSQL.h"
#include "DespachosDatos.h"
#include "DespachosMuestra.h"
#include "DtMod.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroVehiculos.h"
#include "VehiculosMuestra.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

class TstVehiculosDespachosABM : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_vehiculosabm"), false };
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    RegistroMensajes& msj() { return m_firma.mensajes(); }

    QString vehiculos()
    {
        return valor(QStringLiteral(
                         "SELECT GROUP_CONCAT(CONCAT_WS(':', NroChasis, NroMotor, Color, Estado, Id_Entidad) "
                         "ORDER BY Id_Vehiculo) FROM Vehiculos WHERE Id_Entidad = 1"))
            .toString();
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void init()
    {
        for (const char* t : { "Vehiculos", "Despachos", "Stock", "Articulos" })
            ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        GanchosDespachos::cotizacionDivisa = {};
        msj().limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    // ---- Vehicles ----

    void dialogoVehiculo()
    {
        ejecutar(QStringLiteral(
            "INSERT INTO Vehiculos (Id_Vehiculo, Id_Entidad, Id_Sucursal, NroChasis, NroMotor, "
            "Estado) VALUES (10, 1, 1, 'CH1', 'MO1', 36), (11, 2, 1, 'CH2', 'MO2', 36), "
            "(12, 1, 1, 'CH3', 'MO3', 22)"));
        // Saved unchanged: its own numbers do not count as another vehicle's.
        TFrmVehiculosABM edicion(2, 0, 10);
        QCOMPARE(edicion.editChasis()->text(), QStringLiteral("CH1"));
        QVERIFY(!edicion.botonGuardar()->isEnabled());
        QVERIFY(edicion.guardar());

        struct Caso {
            const char* chasis;
            const char* motor;
            const char* mensaje;
        };
        const Caso casos[] = {
            { "CH1", "", "El numero de Chasis CH1 ya se encuentra asignado a otro vehiculo. " },
            { "", "MO1", "El numero de Motor MO1 ya se encuentra asignado a otro vehiculo. " },
            { " ", "", "Debe completar algun valor. " },
            // Another own company's chassis and a deleted vehicle's engine do not block.
            { "CH2", "MO3", nullptr },
        };
        for (const Caso& c : casos) {
            TFrmVehiculosABM nuevo(3, 0, 0);
            nuevo.editChasis()->setText(QString::fromLatin1(c.chasis));
            nuevo.editMotor()->setText(QString::fromLatin1(c.motor));
            QCOMPARE(nuevo.guardar(), c.mensaje == nullptr);
            QCOMPARE(
                msj().textos(), c.mensaje ? QStringList { QString::fromUtf8(c.mensaje) } : QStringList {});
            msj().limpiar();
        }
        QCOMPARE(valor(QStringLiteral(
                           "SELECT CONCAT_WS('|', Id_Entidad, Id_Sucursal, Estado, FechaAlta = CURDATE()) "
                           "FROM Vehiculos WHERE NroChasis = 'CH2' AND Id_Entidad = 1"))
                     .toString(),
            QStringLiteral("1|1|36|1"));
    }

    // The new vehicle's id is the one this connection inserted, though another workstation's
    // vehicle is newer by the time the dialog closes.
    void idDelNuevoVehiculo()
    {
        TFrmVehiculosABM nuevo(3, 0, 0);
        nuevo.editChasis()->setText(QStringLiteral("PROPIO"));
        QVERIFY(nuevo.guardar());
        ejecutar(
            QStringLiteral("INSERT INTO Vehiculos (Id_Entidad, NroChasis, Estado) VALUES (1, 'AJENO', 36)"));
        QCOMPARE(nuevo.idVehiculo(),
            valor(QStringLiteral("SELECT Id_Vehiculo FROM Vehiculos WHERE NroChasis = 'PROPIO'"))
                .toLongLong());
        QVERIFY(nuevo.idVehiculo()
            < valor(QStringLiteral("SELECT MAX(Id_Vehiculo) FROM Vehiculos")).toLongLong());
    }

    void altaMasiva_data()
    {
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("agregados");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<QString>("guardados");
        const QString lineas = QStringLiteral("A1 M1 ROJO\nA2\tM2 AZUL\r\nA3 M1 NEGRO\n");
        QTest::newRow("repetidos dentro de la entrada") << QString() << lineas << 3 << QStringList {}
                                                        << "A1:M1:ROJO:36:1,A2:M2:AZUL:36:1,A3:M1:NEGRO:36:1";
        QTest::newRow("chasis ya guardado")
            << "A1" << lineas << 2
            << QStringList { QStringLiteral("El Chasis A1, ya se encuentra asignado a otro vehiculo.") }
            << "A1:X:20:1,A2:M2:AZUL:36:1,A3:M1:NEGRO:36:1";
    }

    void altaMasiva()
    {
        QFETCH(QString, previo);
        QFETCH(QString, texto);
        QFETCH(int, agregados);
        QFETCH(QStringList, mensajes);
        QFETCH(QString, guardados);
        if (!previo.isEmpty())
            ejecutar(QStringLiteral(
                "INSERT INTO Vehiculos (Id_Entidad, NroChasis, NroMotor, Estado) VALUES (1, '%1', 'X', 20)")
                         .arg(previo));
        QCOMPARE(AltaMasivaVehiculos(texto, 0), agregados);
        QCOMPARE(msj().textos(), mensajes);
        msj().limpiar();
        QCOMPARE(vehiculos(), guardados);
    }

    void altaMasivaTodoONada()
    {
        // Two blanks make an empty fourth value: the whole entry fails.
        QCOMPARE(AltaMasivaVehiculos(QStringLiteral("B1 N1 ROJO\nB2  N2 AZUL"), 0), -1);
        QVERIFY(!msj().vacio());
        msj().limpiar();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Vehiculos")).toInt(), 0);
        // A quote is a value, not SQL.
        QCOMPARE(AltaMasivaVehiculos(QStringLiteral("C'1 N');DROP ROJO"), 0), 1);
        QCOMPARE(
            valor(QStringLiteral("SELECT NroMotor FROM Vehiculos")).toString(), QStringLiteral("N´);DROP"));
    }

    void muestraDeVehiculos()
    {
        ejecutar(QStringLiteral(
            "INSERT INTO Vehiculos (Id_Vehiculo, Id_Entidad, Id_Sucursal, NroChasis, NroMotor, Color, "
            "Estado) VALUES (20, 1, 1, 'CH20', 'MOT-A', 'ROJO', 36), (21, 1, 1, 'CH21', 'MOT-B', "
            "'AZUL', 33), (22, 1, 1, 'CH22', 'OTRO', 'GRIS', 36), (23, 2, 1, 'CH23', 'MOT-C', '', 36)"));
        QSqlQueryModel m;
        QVERIFY(ConsultaVehiculos(&m, QString(), TBuscaVehiculoX::Motor, QStringLiteral("mot"), 0, {}));
        QCOMPARE(m.rowCount(), 2);
        QVERIFY(ConsultaVehiculos(&m, QString(), TBuscaVehiculoX::Motor, QStringLiteral("mot"), 0, { 33 }));
        QCOMPARE(m.rowCount(), 1);
        // An id list wins over the search box.
        QVERIFY(ConsultaVehiculos(
            &m, QStringLiteral("22,20"), TBuscaVehiculoX::Motor, QStringLiteral("zzz"), 0, {}));
        QCOMPARE(m.rowCount(), 2);

        TFrmVehiculosMuestra f(QString(), true, 0, {}, QString());
        QCOMPARE(f.windowTitle(), QStringLiteral("Muestra de Vehiculos"));
        QCOMPARE(f.modelo()->rowCount(), 3);
        f.grilla()->selectRow(2);
        f.grilla()->selectRow(0);
        QCOMPARE(f.idsSeleccionados(), QStringLiteral("22,20"));
        f.altaMasiva(QStringLiteral("CH20 M9 VERDE\nCH30 M30 VERDE"));
        QCOMPARE(msj().textos(),
            (QStringList { QStringLiteral("El Chasis CH20, ya se encuentra asignado a otro vehiculo."),
                QStringLiteral("Se han incorporado (1), vehiculo/s.") }));
        msj().limpiar();
        f.show();
        capturarVentana(&f, QStringLiteral("vehiculos"));
    }

    // ---- Dispatches ----

    void despachoNuevo()
    {
        GanchosDespachos::cotizacionDivisa = [](QChar d) { return d == u'D' ? 1050.5 : 1.0; };
        TFrmDespachosABM f(0, 0);
        QCOMPARE(f.despacho().Divisa, QChar(u'D'));
        QCOMPARE(f.editCotizacion()->value(), 1050.5);
        QCOMPARE(f.despacho().CondicionVenta, QStringLiteral("FOB"));
        QCOMPARE(f.comboVia()->currentText(), QStringLiteral("Barco"));
        QCOMPARE(f.comboOrigen()->currentData().toInt(), 310);
        QVERIFY(f.botonBorrar()->isHidden());
        QTest::keyClicks(f.editDespacho(), QStringLiteral("24001ic04000123k"));
        QCOMPARE(f.editDespacho()->text(), QStringLiteral("24001IC04000123K"));
        QVERIFY(f.aceptar());
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Despacho, Divisa, CAST(Cotizacion AS DOUBLE), "
                                      "CondicionVenta, Via, "
                                      "Id_Origen, Id_Unidad, Id_Entidad, Id_Comprobante, Estado, "
                                      "FOficializacion = FechaAlta) FROM Despachos"))
                     .toString(),
            QStringLiteral("24001IC04000123K|D|1050.5|FOB|Barco|310|7|1|0|20|1"));
        f.show();
        capturarVentana(&f, QStringLiteral("despacho"));
    }

    // From the document editor: the draft's row through the hooks, its number and customs office
    // fixed; without the hooks the form is not available.
    void despachoDelBorrador()
    {
        TRDespacho borrador;
        borrador.Despacho = QStringLiteral("25001IC01000077X");
        borrador.Divisa = u'D';
        borrador.Via = QStringLiteral("AVION");
        borrador.IdOrigen = 310;
        TRDespacho grabado;
        GanchosDespachos::leerBorrador = [&](qint64 id, TRDespacho& d, qint64& idAduana) {
            d = borrador;
            idAduana = 0;
            return id == 44;
        };
        GanchosDespachos::grabarBorrador = [&](qint64 id, const TRDespacho& d, qint64) {
            grabado = d;
            return id == 44;
        };
        QCOMPARE(AbrirDespachosABM(45), int(mrNone));
        TFrmDespachosABM f(0, 44);
        QVERIFY(f.ok());
        QCOMPARE(f.windowTitle(), QStringLiteral("Detalle del Despacho : 25001IC01000077X"));
        QVERIFY(!f.editDespacho()->isEnabled());
        QVERIFY(f.botonBorrar()->isHidden());
        f.comboVia()->setCurrentText(QStringLiteral("BARCO"));
        QVERIFY(f.aceptar());
        QCOMPARE(grabado.Via, QStringLiteral("BARCO"));
        QCOMPARE(grabado.Despacho, borrador.Despacho);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Despachos")).toInt(), 0);
        GanchosDespachos::leerBorrador = {};
        GanchosDespachos::grabarBorrador = {};
        QCOMPARE(AbrirDespachosABM(44), int(mrNone));
    }

    void despachoConComprobanteNoSeBorra()
    {
        ejecutar(QStringLiteral(
            "INSERT INTO Despachos (Id_Despacho, Id_Entidad, Id_Comprobante, Despacho, Estado) "
            "VALUES (5, 1, 300, 'D-USADO', 20), (6, 1, 0, 'D-LIBRE', 20)"));
        TFrmDespachosABM usado(5, 0);
        QVERIFY(!usado.botonBorrar()->isHidden());
        usado.borrar();
        QCOMPARE(msj().textos(),
            QStringList { QStringLiteral(
                "Imposible eliminar Despacho : \"D-USADO\", ya que existen movimientos con el mismo.") });
        msj().limpiar();
        TFrmDespachosABM libre(6, 0);
        msj().responder(mrYes);
        libre.borrar();
        QCOMPARE(msj().textos(), QStringList { QStringLiteral("Seguro de eliminar Despacho : D-LIBRE ?") });
        msj().limpiar();
        QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(Estado ORDER BY Id_Despacho) FROM Despachos"))
                     .toString(),
            QStringLiteral("20,22"));
    }

    void muestraDeDespachos()
    {
        ejecutar(QStringLiteral(
            "INSERT INTO Despachos (Id_Despacho, Id_Entidad, Despacho, Id_Origen, Estado) VALUES "
            "(1, 1, 'A123', 310, 20), (2, 1, 'B9', 310, 20), (3, 1, '123X', 310, 22), "
            "(4, 2, 'Z123', 310, 20), (5, 1, 'C123', 310, 3), (6, 1, '9123', 310, 20)"));
        ejecutar(QStringLiteral(
            "INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Despacho, Stock, Activo) VALUES "
            "(1, 7, 1, 4, TRUE), (1, 7, 2, 0, TRUE), (1, 7, 6, 3, FALSE), (1, 8, 6, 5, TRUE)"));
        TFrmDespachosMuestra f(QString(), 0);
        f.editBusqueda()->setText(QStringLiteral("123"));
        f.buscar();
        QVERIFY(f.editBusqueda()->text().isEmpty());
        QCOMPARE(f.filas(), 2);
        QCOMPARE(f.estado()->text(), QStringLiteral("Despachos mostrados : 2"));
        QCOMPARE(f.grilla()->model()->index(0, 6).data().toString(), QStringLiteral("No"));

        // By article: only the dispatches where it has stock.
        QStringList conStock;
        for (const TFilaDespacho& d : ListaDespachos(QString(), 7, true))
            conStock << d.Despacho + u':' + QString::number(d.Stock) + u':' + d.Activo;
        QCOMPARE(conStock, QStringList { QStringLiteral("A123:4:Sí") });
        f.setArticulo(7);
        f.casillaActivos()->setChecked(true);
        QCOMPARE(f.filas(), 1);
        f.casillaActivos()->setChecked(false);
        QCOMPARE(f.filas(), 3);
        f.show();
        capturarVentana(&f, QStringLiteral("despachos"));

        int id = 0;
        QCOMPARE(AbrirDespachosMuestra(QString(), true, 99, id), int(mrNone));
        QCOMPARE(msj().textos(), QStringList { QStringLiteral("No se encuentran Despachos Activos.") });
        msj().limpiar();
    }
};

QTEST_MAIN(TstVehiculosDespachosABM)
#include "tst_VehiculosDespachosABM.moc"
