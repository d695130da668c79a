// Sales directives against a firm database made by the program's own scripts: one table of
// directives of kinds 1, 2, 6, 7 and 8 with their periods and lists, the result, the imposed value
// and the exact text shown; the highest id; and the quantity discount of an editor's sale.

#include "DirectivasDeVentas.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"

#include <QtTest>

namespace {

// A directive as a row of the table: its kind, period and the lists it is limited to. A list of
// -1 applies to all; otherwise the ids it holds (the fixture's or others).
struct TDirectiva {
    int tipo = 6;
    QString nombre = QStringLiteral("Sin descuentos");
    int plazo = 0;
    int inicioDias = 0; // FechoInicio this many days before today (-1: none)
    int vtoDias = 999; // FechoVto this many days from today (999: none)
    bool activa = true;
    int entidad = 1;
    bool todosEmp = true, todosVend = true, todosArt = true, todosPto = true;
    bool otraEmpresa = false; // the company list holds another company instead of the customer
    QString limite; // the article row's ValorVariant
    int tipoPrecio = 0;
    double porcentaje = 0;
};

} // namespace

Q_DECLARE_METATYPE(TDirectiva)

class TstDirectivasDeVentas : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_directivas"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    qint64 m_cliente = 0, m_otro = 0, m_vendedor = 0, m_articulo = 0;
    int m_pto = 0;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    qint64 insertar(const QString& sql)
    {
        ejecutar(sql);
        return valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    }

    int crear(const TDirectiva& d)
    {
        const QString fecha = QStringLiteral("CURDATE() - INTERVAL %1 DAY");
        const int id = int(insertar(
            QStringLiteral("INSERT INTO DirectivasDeVentas (Id_Entidad, Nombre, Id_Plazo, FechoInicio, FechoVto, "
                           "Id_DirectVenParam, Activa, AplicaATodosEmp, AplicaATodosVendedor, AplicaATodosArt, "
                           "AplicaATodosPtosVts) VALUES (%1, '%2', %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                .arg(d.entidad)
                .arg(d.nombre)
                .arg(d.plazo)
                .arg(d.inicioDias < 0 ? QStringLiteral("NULL") : fecha.arg(d.inicioDias))
                .arg(d.vtoDias == 999 ? QStringLiteral("NULL") : fecha.arg(-d.vtoDias))
                .arg(d.tipo)
                .arg(int(d.activa))
                .arg(int(d.todosEmp))
                .arg(int(d.todosVend))
                .arg(int(d.todosArt))
                .arg(int(d.todosPto))));
        if (!d.todosEmp)
            ejecutar(QStringLiteral("INSERT INTO DirectivasDeVentasEmpresas (Id_Directiva, Id_Empresa) VALUES (%1, %2)")
                         .arg(id)
                         .arg(d.otraEmpresa ? m_otro : m_cliente));
        if (!d.todosVend)
            ejecutar(QStringLiteral("INSERT INTO DirectivasDeVentasVendedores (Id_Directiva, Id_EmpVend) VALUES (%1, %2)")
                         .arg(id)
                         .arg(m_vendedor));
        if (!d.todosArt || !d.limite.isNull())
            ejecutar(QStringLiteral("INSERT INTO DirectivasDeVentasArticulos (Id_Directiva, Id_Articulo, TipoPrecio, "
                                    "Porcentaje, ValorVariant) VALUES (%1, %2, %3, %4, '%5')")
                         .arg(id)
                         .arg(m_articulo)
                         .arg(d.tipoPrecio)
                         .arg(d.porcentaje)
                         .arg(d.limite));
        if (!d.todosPto)
            ejecutar(QStringLiteral("INSERT INTO DirectivasDeVentasPtosVtas (Id_Directiva, Id_PtoVta) VALUES (%1, %2)")
                         .arg(id)
                         .arg(m_pto));
        return id;
    }

    void vaciar()
    {
        for (const char* t : { "DirectivasDeVentas", "DirectivasDeVentasEmpresas", "DirectivasDeVentasVendedores",
                 "DirectivasDeVentasArticulos", "DirectivasDeVentasPtosVtas" })
            ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(2);
        CreaDtModEmpresas();
        m_cliente = insertar(QStringLiteral("INSERT INTO Empresas (Codigo, Nombre, Clase) VALUES ('C1', 'Cliente Uno', 'C')"));
        m_otro = insertar(QStringLiteral("INSERT INTO Empresas (Codigo, Nombre, Clase) VALUES ('C2', 'Cliente Dos', 'C')"));
        m_vendedor = insertar(QStringLiteral("INSERT INTO Empresas (Codigo, Nombre, Clase) VALUES ('V1', 'Vendedor Uno', 'V')"));
        m_articulo = insertar(QStringLiteral("INSERT INTO Articulos (Codigo, Descripcion, DescuentoFijo) "
                                             "VALUES ('A1', 'Tornillo', 2.5)"));
        m_pto = int(insertar(QStringLiteral("INSERT INTO PuntosDeVentas (Id_Entidad, NroPtoVta) VALUES (1, '0003')")));
        // Sold today: 3 units at 100.
        ejecutar(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_PtoVta, Fecha, TipoComprobante, Id_Empresa, "
                                "Id_Articulo, Cantidad, Precio, Id_Vendedor, Estado) "
                                "VALUES (1, %1, CURDATE(), 12, %2, %3, 3, 100, %4, 20)")
                     .arg(m_pto)
                     .arg(m_cliente)
                     .arg(m_articulo)
                     .arg(m_vendedor));
    }

    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void init()
    {
        vaciar();
        m_msj.limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    void directivas_data()
    {
        QTest::addColumn<TDirectiva>("d");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<double>("valor"); // -1: left as it was
        QTest::addColumn<QString>("texto");

        const QString sinDescuentos = QStringLiteral("La directiva de venta \"Sin descuentos\",\r"
                                                     "limita la aplicación de descuentos ");
        TDirectiva d;
        QTest::newRow("6 a todos") << d << 1.0 << false << -1.0 << sinDescuentos;
        {
            TDirectiva i = d;
            i.activa = false;
            QTest::newRow("6 inactiva") << i << 1.0 << true << -1.0 << QString();
            i = d;
            i.entidad = 2;
            QTest::newRow("6 de otra empresa propia") << i << 1.0 << true << -1.0 << QString();
        }
        {
            TDirectiva l = d;
            l.todosEmp = l.todosVend = l.todosArt = l.todosPto = false;
            QTest::newRow("6 con todas las listas") << l << 1.0 << false << -1.0
                                                     << sinDescuentos + QStringLiteral(
                                                            "a la Empresa \"Cliente Uno\"\r"
                                                            "a través del Vendedor \"Vendedor Uno\"\r"
                                                            "del Artículo \"A1 Tornillo\"\r"
                                                            "a traves del Punto de Venta \"0003\"\r");
            l.otraEmpresa = true;
            QTest::newRow("6 lista de empresas sin el cliente") << l << 1.0 << true << -1.0 << QString();
        }
        struct TPlazo {
            const char* nombre;
            int plazo, inicio, vto;
            bool aplica;
        };
        for (const TPlazo& p : { TPlazo { "plazo 1 año en curso, iniciada hoy", 1, 0, 999, true },
                 TPlazo { "plazo 1 iniciada hace 400 días", 1, 400, 999, false },
                 TPlazo { "plazo 2 mes en curso, iniciada hace 10 días", 2, 10, 999, true },
                 TPlazo { "plazo 2 iniciada hace 40 días", 2, 40, 999, false },
                 TPlazo { "plazo 3 semana en curso, iniciada hace 3 días", 3, 3, 999, true },
                 TPlazo { "plazo 3 iniciada hace 8 días", 3, 8, 999, false },
                 TPlazo { "plazo 4 día en curso, iniciada hoy", 4, 0, 999, true },
                 TPlazo { "plazo 4 iniciada ayer", 4, 1, 999, false },
                 TPlazo { "plazo 7 últimos 7 días siempre aplica", 7, 400, 999, true },
                 TPlazo { "plazo 9 sin vencimiento", 9, -1, 999, true },
                 TPlazo { "plazo 9 vence hoy", 9, -1, 0, true },
                 TPlazo { "plazo 9 vencida ayer", 9, -1, -1, false } }) {
            TDirectiva x = d;
            x.plazo = p.plazo;
            x.inicioDias = p.inicio;
            x.vtoDias = p.vto;
            QTest::newRow(p.nombre) << x << 1.0 << !p.aplica << -1.0 << (p.aplica ? sinDescuentos : QString());
        }

        TDirectiva cant;
        cant.tipo = 2;
        cant.nombre = QStringLiteral("Tope");
        cant.todosArt = false;
        cant.limite = QStringLiteral("10");
        QTest::newRow("2 vendido más la venta igual al límite") << cant << 7.0 << true << -1.0 << QString();
        QTest::newRow("2 cantidad excedida")
            << cant << 8.0 << false << -1.0
            << QStringLiteral("La operación sobrepasa la cantidad de 10 establecida en la directiva de venta "
                              "\"Tope\"que limita la venta del producto \"A1 Tornillo\"\r");
        cant.todosEmp = cant.todosVend = cant.todosPto = false;
        QTest::newRow("2 excedida con sus listas")
            << cant << 8.0 << false << -1.0
            << QStringLiteral("La operación sobrepasa la cantidad de 10 establecida en la directiva de venta "
                              "\"Tope\"que limita la venta del producto \"A1 Tornillo\"\r"
                              "a la Empresa \"Cliente Uno\"\rasignada al Vendedor \"Vendedor Uno\"\r"
                              "a traves del Punto de Venta \"0003\"\r");

        TDirectiva imp;
        imp.tipo = 1;
        imp.nombre = QStringLiteral("Tope importe");
        imp.todosArt = false;
        imp.limite = QStringLiteral("1000");
        QTest::newRow("1 límite igual al vendido más la venta pasa") << imp << 700.0 << true << -1.0 << QString();
        QTest::newRow("1 importe excedido")
            << imp << 701.0 << false << -1.0
            << QStringLiteral("La operación sobrepasa el importe de 1000 establecida en la directiva de venta "
                              "\"Tope importe\"que limita la venta del producto \"A1 Tornillo\"\r");
        imp.todosArt = true;
        QTest::newRow("1 a todos los artículos")
            << imp << 701.0 << false << -1.0
            << QStringLiteral("La operación sobrepasa el importe de 1000 establecida en la directiva de venta "
                              "\"Tope importe\"que limita la venta al superar dicho importe por un perido de tiempo\r");

        TDirectiva precio;
        precio.tipo = 7;
        precio.nombre = QStringLiteral("Mayorista");
        precio.todosArt = false;
        precio.limite = QStringLiteral("5");
        precio.tipoPrecio = 3;
        QTest::newRow("7 cantidad no superada") << precio << 5.0 << false << -1.0 << QString();
        QTest::newRow("7 cantidad superada")
            << precio << 6.0 << false << 3.0
            << QStringLiteral("La cantidad 6 activa la Directiva \"Mayorista\" que cambia el producto al precio ")
                + GetNombreTipoDePrecio(3);
        precio.tipoPrecio = 0;
        QTest::newRow("7 sin tipo de precio no cuenta") << precio << 6.0 << true << -1.0 << QString();

        TDirectiva desc;
        desc.tipo = 8;
        desc.nombre = QStringLiteral("Volumen");
        desc.todosArt = false;
        desc.limite = QStringLiteral("10");
        desc.porcentaje = 5;
        QTest::newRow("8 cantidad superada")
            << desc << 12.0 << false << 5.0
            << QStringLiteral("La cantidad 12 activa la Directiva \"Volumen\" que aplica el descuento 5");
        QTest::newRow("8 cantidad no superada") << desc << 10.0 << false << 0.0 << QString();
        desc.limite = QStringLiteral("0");
        QTest::newRow("8 límite 0 termina con verdadero") << desc << 12.0 << true << -1.0 << QString();
        desc.limite = QString();
        QTest::newRow("8 límite vacío termina con verdadero") << desc << 12.0 << true << -1.0 << QString();
    }

    void directivas()
    {
        QFETCH(TDirectiva, d);
        QFETCH(double, cantidad);
        QFETCH(bool, resultado);
        QFETCH(double, valor);
        QFETCH(QString, texto);
        const int id = crear(d);
        int idDirectiva = -5;
        double v = -1;
        QCOMPARE(ChkDirectivasDeVentas(quint8(d.tipo), m_cliente, m_vendedor, idDirectiva, true, v, cantidad, m_pto,
                     m_articulo),
            resultado);
        QCOMPARE(v, valor);
        QCOMPARE(m_msj.textos(), texto.isEmpty() ? QStringList() : QStringList { texto });
        m_msj.limpiar();
        if (!resultado)
            QCOMPARE(idDirectiva, id);
        // Silent: the same answer without a box.
        v = -1;
        QCOMPARE(ChkDirectivasDeVentas(quint8(d.tipo), m_cliente, m_vendedor, idDirectiva, false, v, cantidad, m_pto,
                     m_articulo),
            resultado);
        QVERIFY(m_msj.vacio());
    }

    void sinDirectivasPasa()
    {
        int id = 0;
        double v = -1;
        for (int tipo : { 1, 2, 6, 7, 8 })
            QVERIFY(ChkDirectivasDeVentas(quint8(tipo), m_cliente, m_vendedor, id, true, v, 100, m_pto, m_articulo));
        QCOMPARE(v, -1.0);
        QCOMPARE(id, 0);
        QCOMPARE(GetUltIdDirectiva(), 0);
        crear(TDirectiva());
        const int ultimo = crear(TDirectiva());
        QCOMPARE(GetUltIdDirectiva(), ultimo);
    }

    void descuentoPorCantidadDelEditor()
    {
        TDirectiva desc;
        desc.tipo = 8;
        desc.todosArt = false;
        desc.limite = QStringLiteral("10");
        desc.porcentaje = 5;
        const int id = crear(desc);
        TEditorFacturador ed(TFFactArticulos);
        QVERIFY(ed.CreaComprobanteTmp());
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET Id_Empresa = %1, Id_Vendedor = %2, Id_PtoVta = %3")
                     .arg(m_cliente)
                     .arg(m_vendedor)
                     .arg(m_pto));
        ejecutar(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Articulo, Cantidad) VALUES "
                                "(%1, %2, 6), (%1, %2, 6), (%1, %2, 50)")
                     .arg(ed.IdCompTmp)
                     .arg(m_articulo));
        ejecutar(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Estado = 22 WHERE Cantidad = 50"));
        double descuento = 0;
        QVERIFY(ChkDescuentoDirectivaCantidad(m_articulo, descuento));
        QCOMPARE(descuento, 5.0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_DirectivaVenta = %1").arg(id))
                     .toInt(),
            3);
        // Under the quantity the article's own fixed discount applies.
        ejecutar(QStringLiteral("DELETE FROM TMP_ComprobanteDetalle WHERE Cantidad = 6 LIMIT 1"));
        QVERIFY(ChkDescuentoDirectivaCantidad(m_articulo, descuento));
        QCOMPARE(descuento, 2.5);
        // Not for a draft built from a base document.
        ed.ProcesandoComprobanteBase = true;
        QVERIFY(!ChkDescuentoDirectivaCantidad(m_articulo, descuento));
        QCOMPARE(descuento, 0.0);
        ejecutar(QStringLiteral("DELETE FROM TMP_ComprobanteDetalle"));
        ejecutar(QStringLiteral("DELETE FROM TMP_Comprobante"));
    }
};

QTEST_GUILESS_MAIN(TstDirectivasDeVentas)
#include "tst_DirectivasDeVentas.moc"
