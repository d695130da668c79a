#include "CrearBaseDatos.h"
#include "NvTestDb.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <thread>

// The article, stock, treasury and remaining data tables of a firm database as the creation scripts
// leave them, and the stock movements written through InsertStock with the summary StockInx.
class TstEsquemaArticulos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_esquema_art"), false };

    bool ejecutar(QSqlDatabase db, const QString& sql)
    {
        QSqlQuery q(db);
        if (q.exec(sql))
            return true;
        qWarning().noquote() << sql << "->" << q.lastError().text();
        return false;
    }
    bool ejecutar(const QString& sql) { return ejecutar(m_db.db(), sql); }

    QVariant valor(const QString& sql)
    {
        QSqlQuery q(m_db.db());
        if (!q.exec(sql) || !q.next()) {
            qWarning().noquote() << sql << "->" << q.lastError().text();
            return {};
        }
        return q.value(0);
    }

    // A stock key: article, own company, warehouse, dispatch, lot, serial number.
    struct Clave {
        qint64 art = 0, ent = 1, dep = 0, desp = 0, lote = 0, serie = 0;
        QString where(const QString& alias = {}) const
        {
            const QString a = alias.isEmpty() ? QString() : alias + ".";
            return QStringLiteral("%1Id_Articulo = %2 AND %1Id_Entidad = %3 AND %1Id_Deposito = %4 AND "
                                  "%1Id_Despacho = %5 AND %1Id_Lote = %6 AND %1Id_Serie = %7")
                .arg(a)
                .arg(art)
                .arg(ent)
                .arg(dep)
                .arg(desp)
                .arg(lote)
                .arg(serie);
        }
        QString call(const QString& cantidad) const
        {
            return QStringLiteral("CALL InsertStock(%1, %2, %3, %4, %5, %6, 0, %7)")
                .arg(art)
                .arg(ent)
                .arg(dep)
                .arg(desp)
                .arg(lote)
                .arg(serie)
                .arg(cantidad);
        }
    };

    // Everything the program relies on for one key: a single summary row holding the balance, a
    // single active movement carrying it, and every movement continuing the previous one's balance.
    void verificarClave(const Clave& c, const QString& esperado)
    {
        const QString dec = QStringLiteral("CAST('%1' AS DECIMAL(20,9))").arg(esperado);
        QCOMPARE(valor("SELECT COUNT(*) FROM StockInx WHERE Estado = 20 AND " + c.where()).toInt(), 1);
        QCOMPARE(valor("SELECT Stock = " + dec + " FROM StockInx WHERE " + c.where()).toInt(), 1);
        QCOMPARE(valor("SELECT COUNT(*) FROM Stock WHERE Activo AND " + c.where()).toInt(), 1);
        QCOMPARE(valor("SELECT Stock = " + dec + " FROM Stock WHERE Activo AND " + c.where()).toInt(), 1);

        QSqlQuery q(m_db.db());
        QVERIFY(q.exec("SELECT CONCAT(StkAnt), StkComp, CONCAT(Stock), "
                       "       StkAnt + StkComp = Stock, "
                       "       Activo = (Id_Stock = (SELECT MAX(Id_Stock) FROM Stock WHERE "
            + c.where()
            + ")) "
              "FROM Stock WHERE "
            + c.where() + " ORDER BY Id_Stock"));
        QString anterior = QStringLiteral("0.000000000");
        while (q.next()) {
            QCOMPARE(q.value(0).toString(), anterior);
            QVERIFY2(q.value(3).toInt() == 1, "Stock is not StkAnt + StkComp");
            QVERIFY2(q.value(4).toInt() == 1, "only the newest movement of a key is active");
            anterior = q.value(2).toString();
        }
    }

    // Runs a stock movement on a connection of its own in another thread (a second workstation).
    static std::thread otraTerminal(const QString& nombreConexion, const QString& base,
        QStringList sentencias, std::atomic<int>* fallas, std::atomic<bool>* terminado = nullptr)
    {
        return std::thread([=] {
            {
                QSqlDatabase db = NvTestDb::abrirConexion(nombreConexion, base);
                if (!db.isOpen()) {
                    ++*fallas;
                } else {
                    for (const QString& s : sentencias) {
                        QSqlQuery q(db);
                        if (!q.exec(s))
                            ++*fallas;
                    }
                    db.close();
                }
            }
            QSqlDatabase::removeDatabase(nombreConexion);
            if (terminado)
                *terminado = true;
        });
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QString error;
        QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
        QVERIFY(ejecutar("USE " + m_db.nombre()));
    }

    void tablas_data()
    {
        QTest::addColumn<QString>("tabla");
        const char* tablas[] = { "Articulos", "ArticulosCodigosCompuestosModelos", "Articulos_AjustesPrecios",
            "Articulos_Conjuntos", "Articulos_Imagenes", "Articulos_Lotes", "Articulos_LotesSeries",
            "Articulos_Marcas", "Articulos_Mensajes", "Articulos_PreciosHistorico", "Articulos_Insumos",
            "Produccion", "ProduccionArticulos", "ProduccionArticulosInsumos",
            "ProduccionArticulosCostosIndirectos", "ProduccionTareas", "Articulos_Proveedores",
            "Articulos_Relaciones", "Articulos_VariantesCab", "Articulos_VariantesDet", "ActualPrecios",
            "ActualPreciosDetalle", "Stock", "StockInx", "Stock_Depositos", "Stock_TipoMovimientos",
            "Depositos", "Depositos_Articulos", "Despachos", "ListasPrecios", "ListasPreciosEspeciales",
            "ListasPreciosEspecialesArticulos", "InvetarioDetalle", "Vehiculos", "VehiculosComprobantes",
            "Caja", "CajaGas", "CajaRub", "Cheques", "Cheques_Imagenes", "Chequeras", "Divisas",
            "FinanciacionParam", "ComprobantesFinanciacionParam", "ComprobantesIntereses",
            "DatosFinanciacion", "MediosCobrosElectronicosEntidades", "MediosCobrosElectronicos",
            "MediosCobrosElectronicosLotes", "MediosCobrosElectLotesComprobantes",
            "CajaCentroDeCostosConceptos", "CajaCentroDeCostosSubConceptos", "CajaCentroDeCostosDet",
            "ProyectosModelos", "ProyectosModeloDetalle", "Proyectos", "Abonos", "AbonosDetalle",
            "AbonosEmpresas", "AbonosEmpDetalle", "AbonosPeriodos", "AbonosPeriodosComps", "Repartos",
            "RepartosDet", "DirectivasDeVentasParametros", "DirectivasDeVentas", "DirectivasDeVentasEmpresas",
            "DirectivasDeVentasVendedores", "DirectivasDeVentasArticulos", "DirectivasDeVentasPtosVtas",
            "CuentasMail", "CuentasMailComprobantes", "CuentasMailCompPtosVtas", "CuentasMailLogs",
            "Recordatorios", "FinanciacionParamComprobantes" };
        for (const char* t : tablas)
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    void tablas()
    {
        QFETCH(QString, tabla);
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES "
                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1'")
                           .arg(tabla)));
        QVERIFY2(q.next(), qPrintable(tabla + " missing"));
        QCOMPARE(q.value(0).toString(), QStringLiteral("InnoDB"));
    }

    // Columns in table order as "name type", "!" marking NOT NULL; integer display widths are left
    // out, and a one-digit tinyint is the flag type.
    void columnas_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("Articulos")
            << QString("Articulos")
            << QString(
                   "Id_Articulo bigint!, Id_Entidad bigint, Id_Sucursal tinyint unsigned, Codigo "
                   "varchar(20), "
                   "CodigoExtenso varchar(20), Descripcion varchar(80), TipoArticulo tinyint unsigned, "
                   "Id_ArtBase bigint, Id_Marca int, Modelo varchar(40), Color int, "
                   "UbicacionFisica varchar(40), CodListaPrecios varchar(10), "
                   "CostoUltimaCompra decimal(20,9), PrecioVenta1 decimal(20,9), PrecioVenta2 decimal(20,9), "
                   "PrecioVenta3 decimal(20,9), PrecioVenta4 decimal(20,9), CostoPromedio decimal(20,9), "
                   "PrecioVenta5 decimal(20,9), PrecioVenta6 decimal(20,9), Precios9 decimal(20,9), "
                   "FechaAlta date, FechaUltimoCambio date, FechaUltimaCompra date, "
                   "FechaUltimaOperacion date, FechaCambioPrecio date, ManejaStock bool, "
                   "FechaStockInvent date, StockMinimo1 decimal(20,9), StockInventario decimal(20,9), "
                   "StockMaximo decimal(20,9), EstaEnLista bool, EsTitulo bool, Rubro mediumint, "
                   "RubroComision char(1), RubroDescuento varchar(1), SaltaPagEnLista bool, "
                   "Recargos1 decimal(20,9), Recargos2 decimal(20,9), Recargos3 decimal(20,9), "
                   "Recargos4 decimal(20,9), Recargos5 decimal(20,9), Recargos6 decimal(20,9), "
                   "Recargos7 decimal(20,9), Recargos8 decimal(20,9), Recargos9 decimal(20,9), "
                   "Recargos10 decimal(20,9), Id_Unidad tinyint unsigned, Unidades char(10), "
                   "Divisa varchar(1), EsArticuloImportado bool, Origen varchar(25), Id_UltDespacho bigint, "
                   "Despacho varchar(25), DescripcionAdicional1 varchar(40), "
                   "DescripcionAdicional2 varchar(40), DescripcionAdicional3 varchar(40), "
                   "Id_TasaIVA tinyint unsigned, PorcentajeAlicuotaIVA decimal(20,9), "
                   "GravadoIVA decimal(20,9), CodActividadAfip int unsigned, Id_UltProveedor bigint, "
                   "CodUltProveedor char(10), NomUltProveedor varchar(60), ImpIntFijo decimal(20,9), "
                   "ImpIntPorc decimal(20,9), RetunitFija decimal(20,9), Peso decimal(20,9), "
                   "RecargoPorPorcetaje bool, Porcentaje decimal(20,9), RecargoSobreTotalFinal bool, "
                   "Descriptivo bool, Volumen decimal(20,9), SoloAPedido bool, TipoPadre tinyint unsigned, "
                   "CodigoTablaGeneradora varchar(20), CuentaContable varchar(10), "
                   "TipoCuentaContable varchar(1), CodigoCOT varchar(10), EsOferta bool, EsPVenta bool, "
                   "EsPCompra bool, CantidadXPaquete decimal(20,9), DescuentoFijo decimal(5,2), "
                   "UsaLotes bool, UsaSeries bool, TieneMensaje bool, DoInsUpt bool, LastUpdate timestamp, "
                   "Estado tinyint unsigned");
        QTest::newRow("Stock")
            << QString("Stock")
            << QString(
                   "Id_Stock bigint!, Id_Entidad bigint!, Id_Articulo bigint!, Id_Deposito mediumint!, "
                   "Id_Comp bigint!, Id_Despacho bigint!, Id_Lote bigint!, Id_Serie bigint!, "
                   "FechaHora timestamp, CodArt varchar(20), StkAnt decimal(20,9)!, StkComp decimal(20,9)!, "
                   "Stock decimal(20,9)!, Activo bool");
        QTest::newRow("StockInx")
            << QString("StockInx")
            << QString("Id_Articulo bigint, Id_Entidad bigint, Id_Deposito mediumint, Id_Despacho bigint, "
                       "Id_Lote bigint, Id_Serie bigint, Stock decimal(20,9), Estado tinyint unsigned");
        QTest::newRow("Depositos")
            << QString("Depositos")
            << QString(
                   "Id_Deposito bigint!, Id_Entidad bigint, Id_Sucursal tinyint unsigned, Codigo char(10), "
                   "Nombre varchar(60), Id_Pais smallint!, Pais varchar(40), "
                   "CodigoProvincia tinyint unsigned, Provincia varchar(20), Localidad varchar(20), "
                   "CodPostal varchar(10), Calle varchar(60), CalleEntre1 varchar(60), "
                   "CalleEntre2 varchar(60), Numero int, NumeroHasta int, Barrio varchar(60), "
                   "Manzana varchar(60), Torre varchar(60), Piso varchar(20), UF varchar(60), "
                   "Latitud decimal(20,9), Longuitud decimal(20,9), Elevacion decimal(20,9), "
                   "Horario varchar(20), Telefono varchar(20), EMail varchar(40), Contaco varchar(60), "
                   "Estado tinyint unsigned");
        QTest::newRow("Cheques")
            << QString("Cheques")
            << QString(
                   "Id_Cheque bigint!, Id_Entidad bigint, Id_Sucursal tinyint unsigned, Id_PtoVta smallint, "
                   "NroPtoVta varchar(4), NroInterno char(10), NroCheque char(10), Id_EntregadoA bigint, "
                   "CodigoEntregadoA char(10), EntregadoA varchar(40), ImporteTexto varchar(15), "
                   "Id_EntidadBancaria bigint, Id_Chequera int, Id_BancoPropio bigint, CodigoBanco char(10), "
                   "Banco varchar(40), EnCartera bool, FechaRecibido date, FechaDeposito date, "
                   "FechaEgreso date, Id_RecibidoDe bigint, CodigoRecibidoDe char(10), "
                   "RecibidoDe varchar(40), Importe decimal(20,9)!, ConceptoIngreso varchar(60), "
                   "ResponsableIngreso varchar(20), Id_Comprobante_Ingreso bigint, "
                   "Id_Comprobante_Egreso bigint, CompIngresoTipo smallint, CompIngresoSuc varchar(4), "
                   "CompIngresoNro char(10), ConceptoEgreso varchar(60), ResponsableEgreso varchar(20), "
                   "CompEgresoTipo smallint, CompEgresoSuc varchar(4), CompEgresoNro char(10), "
                   "FechaConciliacion date, ResponsableConciliacion varchar(20), CodigoPostal char(10), "
                   "CodigoPtoVtaBco varchar(4), CodigoClearing varchar(4), NoALaOrden bool, Divisa char(1)!, "
                   "Cotizacion decimal(20,9)!, Clase tinyint unsigned, EsPropio bool, "
                   "FirmanteCUIT1 varchar(20), FirmanteNombre1 varchar(40), FechaRechazo date, "
                   "Id_ComprobanteRechazo bigint, EsElectronico bool, Estado tinyint unsigned, "
                   "CompletoMySQL bool");
        QTest::newRow("Caja")
            << QString("Caja")
            << QString(
                   "Id_Caja bigint!, Id_Entidad bigint, Id_Sucursal tinyint unsigned, Id_PtoVta smallint, "
                   "Id_PtoVtaCaja smallint, Fecha date, Hora time, TipoMovCaja tinyint unsigned, "
                   "TipoRubroCaja char(1), Detalle varchar(120), Importe decimal(20,9)!, Divisa char(1), "
                   "Cotizacion decimal(20,9)!, Id_Comprobante bigint, TipoCompOri tinyint unsigned, "
                   "Id_EmpreOri bigint, Id_Tarjeta bigint, NroCupon varchar(20), NroIntTarjeta varchar(20), "
                   "Id_Banco bigint, Id_Cheque bigint, Id_CjaRubGas int, Id_Cierre bigint, "
                   "Id_UsuarioAlta int, Id_Usuario int, Estado tinyint unsigned");
        QTest::newRow("Divisas")
            << QString("Divisas")
            << QString("Id_Divisa bigint!, Codigo varchar(1), Nombre char(10), Abreviacion varchar(3), "
                       "Valor decimal(20,9)!, Fecha date, Hora time, EsDefault bool, EsEquivalente bool, "
                       "Estado tinyint unsigned");
    }

    void columnas()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, esperado);
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(
            QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE FROM information_schema.COLUMNS "
                           "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' "
                           // A row key added for replication is invisible, not one of the named columns.
                           "  AND EXTRA NOT LIKE '%INVISIBLE%' ORDER BY ORDINAL_POSITION")
                .arg(tabla)));
        static const QRegularExpression anchoEntero(
            QStringLiteral("^(tinyint|smallint|mediumint|int|bigint)\\(\\d+\\)"));
        QStringList real;
        while (q.next()) {
            QString tipo = q.value(1).toString();
            tipo = tipo == QLatin1String("tinyint(1)") ? QStringLiteral("bool")
                                                       : tipo.replace(anchoEntero, "\\1");
            real << q.value(0).toString() + ' ' + tipo
                    + (q.value(2).toString() == QLatin1String("NO") ? "!" : "");
        }
        QCOMPARE(real.join(QLatin1String(", ")), esperado);
    }

    void semillas_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("Divisas")
            << "SELECT GROUP_CONCAT(CONCAT_WS(' ', Codigo, Nombre, Abreviacion, Valor, EsDefault, "
               "EsEquivalente, Estado) ORDER BY Id_Divisa SEPARATOR '|') FROM Divisas"
            << "P PESOS $ 1.000000000 1 0 20|D DOLARES U$S 1.000000000 0 1 20";
        QTest::newRow("MediosCobrosElectronicosEntidades")
            << "SELECT GROUP_CONCAT(CONCAT_WS(' ', Id_McElectEntidad, EntidadMPE, CuitEntidad) ORDER BY "
               "Id_McElectEntidad SEPARATOR '|') FROM MediosCobrosElectronicosEntidades"
            << "1 PagoMisCuentas 30-60479635-7|2 PayPal 30-71124529-0|3 MercadoPago 30-70308853-4|"
               "4 Rapipago 30-64399063-2|5 PagoFacil 33-70865015-9|6 Credicoop 30-57142135-2";
        QTest::newRow("DirectivasDeVentasParametros")
            << "SELECT GROUP_CONCAT(CONCAT(Id_DirectVenParam, '=', Parametro) ORDER BY Id_DirectVenParam "
               "SEPARATOR '|') FROM DirectivasDeVentasParametros"
            << QString::fromUtf8("0=Sin Parametro|1=Hasta superar el Importe|2=Hasta superar la Cantidad|"
                                 "3=Saldo de Cta.Cte Supererior a|4=Hasta un Stock mínimo de |"
                                 "5=Hasta superar el Importe de IVA|6=Denegar Descuentos|"
                                 "7=Al superar cantidad cambia Tipo de Precio");
    }

    void semillas()
    {
        QFETCH(QString, consulta);
        QFETCH(QString, esperado);
        QCOMPARE(valor(consulta).toString(), esperado);
    }

    // The look-up functions the data scripts create, on a small fixture rolled back afterwards.
    void funciones_data()
    {
        QTest::addColumn<QString>("expresion");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("con insumos") << "ArticuloPoseeInsumos(9001)"
                                     << "1";
        QTest::newRow("insumo borrado no cuenta") << "ArticuloPoseeInsumos(9002)"
                                                  << "0";
        QTest::newRow("cantidad de insumo") << "GetCantidadInsumo(9001, 9003) + 0"
                                            << "2.5";
        QTest::newRow("insumo ajeno") << "GetCantidadInsumo(9001, 9999) + 0"
                                      << "0";
        QTest::newRow("costo") << "GetPrecioCostoArticulo(9001) + 0"
                               << "12.75";
        QTest::newRow("entidad de cobro") << "GetEntidadMedioCobroElectronico(4)"
                                          << "Rapipago";
        QTest::newRow("comprobante en lote") << "ExisteCompEnMediosCobrosElectLotesComprobantes(7001)"
                                             << "1";
        QTest::newRow("comprobante en lote anulado") << "ExisteCompEnMediosCobrosElectLotesComprobantes(7002)"
                                                     << "0";
        QTest::newRow("concepto de subconcepto") << "GetCentroDeCostoGetIdCCCptoFromIdSubCCCpto(61)"
                                                 << "60";
        QTest::newRow("descripcion de concepto") << "GetCentroDeCostoConceptoDescripcion(60)"
                                                 << "Fletes";
        QTest::newRow("descripcion de subconcepto") << "GetCentroDeCostoSubConceptoDescripcion(61)"
                                                    << "Fletes locales";
    }

    void funciones()
    {
        QFETCH(QString, expresion);
        QFETCH(QString, esperado);
        QSqlDatabase db = m_db.db();
        db.transaction();
        QVERIFY(ejecutar(
            "INSERT INTO Articulos (Id_Articulo, Codigo, CostoUltimaCompra) VALUES (9001, 'P1', 12.75)"));
        QVERIFY(ejecutar("INSERT INTO Articulos_Insumos (Id_Articulo, Id_ArtInsumo, Cantidad, Estado) VALUES "
                         "(9001, 9003, 2.5, 20), (9002, 9003, 1, 22)"));
        QVERIFY(ejecutar("INSERT INTO MediosCobrosElectLotesComprobantes (Id_Comprobante, Estado) VALUES "
                         "(7001, 20), (7002, 3)"));
        QVERIFY(ejecutar(
            "INSERT INTO CajaCentroDeCostosConceptos (Id_CCCpto, Descripcion) VALUES (60, 'Fletes')"));
        QVERIFY(ejecutar("INSERT INTO CajaCentroDeCostosSubConceptos (Id_SubCCCpto, Id_CCCpto, Descripcion) "
                         "VALUES (61, 60, 'Fletes locales')"));
        const QString real = valor("SELECT " + expresion).toString();
        db.rollback();
        QCOMPARE(real, esperado);
    }

    // Each row moves stock of its own article: "dep/desp/lote/serie:cantidad" movements in order, then
    // the balance expected for each key touched.
    void insertStock_data()
    {
        QTest::addColumn<QString>("movimientos");
        QTest::addColumn<QString>("saldos");
        QTest::newRow("entrada y salida") << "0/0/0/0:10 0/0/0/0:-3"
                                          << "0/0/0/0=7";
        QTest::newRow("salida sin stock queda negativo") << "0/0/0/0:-4"
                                                         << "0/0/0/0=-4";
        QTest::newRow("comprobante anulado revierte") << "0/0/0/0:6 0/0/0/0:-2 0/0/0/0:2"
                                                      << "0/0/0/0=6";
        QTest::newRow("revertido a cero conserva la fila") << "0/0/0/0:5 0/0/0/0:-5"
                                                           << "0/0/0/0=0";
        QTest::newRow("por deposito") << "1/0/0/0:5 2/0/0/0:2 1/0/0/0:-1 0/0/0/0:3"
                                      << "1/0/0/0=4 2/0/0/0=2 0/0/0/0=3";
        QTest::newRow("despacho") << "0/9/0/0:2.5 0/0/0/0:1 0/9/0/0:-0.5"
                                  << "0/9/0/0=2 0/0/0/0=1";
        QTest::newRow("lote y serie") << "0/0/7/0:3 0/0/8/0:1 0/0/7/70:1 0/0/7/71:1 0/0/7/70:-1"
                                      << "0/0/7/0=3 0/0/8/0=1 0/0/7/70=0 0/0/7/71=1";
        QTest::newRow("fraccionario") << "0/0/0/0:1.125 0/0/0/0:-0.333333333 0/0/0/0:0.000000001"
                                      << "0/0/0/0=0.791666668";
    }

    void insertStock()
    {
        QFETCH(QString, movimientos);
        QFETCH(QString, saldos);
        static qint64 proximo = 5000;
        const qint64 art = ++proximo;
        QVERIFY(ejecutar(
            QStringLiteral("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES (%1, 'C%1')").arg(art)));

        auto clave = [art](const QString& texto) {
            const QStringList p = texto.split('/');
            Clave c;
            c.art = art;
            c.dep = p.value(0).toLongLong();
            c.desp = p.value(1).toLongLong();
            c.lote = p.value(2).toLongLong();
            c.serie = p.value(3).toLongLong();
            return c;
        };
        for (const QString& m : movimientos.split(' ')) {
            const QStringList p = m.split(':');
            QVERIFY(ejecutar(clave(p[0]).call(p[1])));
        }
        for (const QString& s : saldos.split(' ')) {
            const QStringList p = s.split('=');
            verificarClave(clave(p[0]), p[1]);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Stock WHERE Id_Articulo = %1 AND CodArt = 'C%1'")
                           .arg(art))
                     .toInt(),
            movimientos.count(':'));
    }

    // A movement needs no row in Articulos, NULL positions mean "none", and the caller's own
    // LAST_INSERT_ID() survives the call.
    void insertStockSinArticuloNiPosiciones()
    {
        QVERIFY(ejecutar("INSERT INTO Divisas (Codigo, Nombre) VALUES ('X', 'PRUEBA')"));
        const qint64 idDivisa = valor("SELECT LAST_INSERT_ID()").toLongLong();
        QVERIFY(ejecutar("CALL InsertStock(8801, 1, NULL, NULL, NULL, NULL, NULL, 4)"));
        QCOMPARE(valor("SELECT LAST_INSERT_ID()").toLongLong(), idDivisa);
        QVERIFY(ejecutar("DELETE FROM Divisas WHERE Codigo = 'X'"));
        Clave c;
        c.art = 8801;
        verificarClave(c, "4");
        QVERIFY(valor("SELECT CodArt FROM Stock WHERE Id_Articulo = 8801").isNull());
    }

    // A document moves its lines in one SELECT through InsertStockFunc; two lines of the same key
    // in that one statement must both count.
    void insertStockFuncEnUnaSentencia()
    {
        QVERIFY(ejecutar("SELECT InsertStockFunc(L.Art, 1, L.Dep, NULL, NULL, NULL, 77, L.Cant) "
                         "FROM (SELECT 8802 AS Art, 1 AS Dep, 5.5 AS Cant UNION ALL "
                         "      SELECT 8802, 1, -1.25 UNION ALL "
                         "      SELECT 8802, 2, 3) AS L"));
        Clave c;
        c.art = 8802;
        c.dep = 1;
        verificarClave(c, "4.25");
        c.dep = 2;
        verificarClave(c, "3");
        QCOMPARE(valor("SELECT COUNT(*) FROM Stock WHERE Id_Articulo = 8802 AND Id_Comp = 77").toInt(), 3);
    }

    // Workstation A moves the key inside a transaction; workstation B moves it meanwhile and waits
    // for A's commit instead of starting from the balance A had read.
    void dosTerminalesEnTransaccion_data()
    {
        QTest::addColumn<qint64>("articulo");
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("clave existente") << qint64(8810) << "10"
                                         << "18";
        QTest::newRow("primer movimiento de la clave") << qint64(8811) << ""
                                                       << "8";
    }

    void dosTerminalesEnTransaccion()
    {
        QFETCH(qint64, articulo);
        QFETCH(QString, previo);
        QFETCH(QString, esperado);
        Clave c;
        c.art = articulo;
        c.dep = 3;
        if (!previo.isEmpty())
            QVERIFY(ejecutar(c.call(previo)));

        QSqlDatabase a = NvTestDb::abrirConexion(QStringLiteral("art_terminal_a"), m_db.nombre());
        QVERIFY(a.isOpen());
        QVERIFY(a.transaction());
        QVERIFY(ejecutar(a, c.call("5")));

        std::atomic<int> fallas { 0 };
        std::atomic<bool> terminado { false };
        std::thread b = otraTerminal(
            QStringLiteral("art_terminal_b"), m_db.nombre(), { c.call("3") }, &fallas, &terminado);
        // Unblocked, B's movement takes milliseconds; it must still be waiting when A commits.
        QThread::msleep(700);
        const bool bloqueada = !terminado;
        QVERIFY(a.commit());
        b.join();
        a.close();
        QCOMPARE(fallas.load(), 0);
        QVERIFY2(bloqueada, "the second workstation did not wait for the first");
        verificarClave(c, esperado);
    }

    // Two workstations moving the same key outside transactions, many times each.
    void dosTerminalesSinTransaccion()
    {
        Clave c;
        c.art = 8820;
        c.dep = 4;
        c.lote = 2;
        const int n = 150;
        std::atomic<int> fallas { 0 };
        std::thread t1
            = otraTerminal(QStringLiteral("art_t1"), m_db.nombre(), QStringList(n, c.call("1.5")), &fallas);
        std::thread t2
            = otraTerminal(QStringLiteral("art_t2"), m_db.nombre(), QStringList(n, c.call("-0.5")), &fallas);
        t1.join();
        t2.join();
        QCOMPARE(fallas.load(), 0);
        QCOMPARE(valor("SELECT COUNT(*) FROM Stock WHERE " + c.where()).toInt(), 2 * n);
        verificarClave(c, QString::number(n * 1.0));
    }

    // Running the script again empties movements, summary and warehouses, and leaves the trigger.
    void reejecutarScriptStock()
    {
        QVERIFY(ejecutar("INSERT INTO Stock_Depositos (Codigo, Deposito) VALUES ('D1', 'Central')"));
        QString error;
        QVERIFY2(EjecutarScriptFamilia(
                     m_db.db(), FamiliaScripts::Datos, QStringLiteral("Stock"), m_db.nombre(), &error),
            qPrintable(error));
        QVERIFY(ejecutar("USE " + m_db.nombre()));
        QCOMPARE(valor("SELECT (SELECT COUNT(*) FROM Stock) + (SELECT COUNT(*) FROM StockInx) + "
                       "       (SELECT COUNT(*) FROM Stock_Depositos)")
                     .toInt(),
            0);
        Clave c;
        c.art = 8830;
        QVERIFY(ejecutar(c.call("2")));
        verificarClave(c, "2");
    }
};

QTEST_GUILESS_MAIN(TstEsquemaArticulos)
#include "tst_EsquemaArticulos.moc"
