// A document the fake agency authorised, rebuilt in the firm's database: saved through the editor
// with the agency's CAE and number; the customer found by document number or the branch's default;
// a queried type the editor would not give, an unknown customer or no default customer create
// nothing; a number used locally or unknown to the agency is asked again.

#include "Acciones.h"
#include "AgenciaFalsaFE.h"
#include "CertificadosFE.h"
#include "DtMod.h"
#include "Empresas.h"
#include "GanchosFacturacion.h"
#include "NvFirmaPrueba.h"
#include "NvServidorAgencia.h"
#include "NvTestDb.h"
#include "RecuperarComprobanteAFIP.h"
#include "RegistrarTesoreria.h"
#include "Registros.h"
#include "TiposComprobantes.h"

#include <QJsonObject>
#include <QtTest>

namespace {

constexpr int kUsuario = 7;
constexpr int kCliente = 300; // registered in VAT, CUIT 20111111112
constexpr int kConsumidor = 301; // final consumer, the branch's default customer when asked for
const QString kCuitCliente = QStringLiteral("20111111112");

} // namespace

class TstRecuperarComprobanteAFIP : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_recuperarfe"), false };
    NvFirmaPrueba m_firma { m_db };
    NvServidorAgencia m_agencia;
    int m_condiciones = 0; // times the branch's invoicing settings were opened

    QStringList cajas() { return CajasMensajes(m_firma); }
    void ejecutar(const QString& sql) { m_firma.ejecutar(m_db.db(), sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int documentos() { return valor(QStringLiteral("SELECT COUNT(*) FROM Facturas")).toInt(); }
    void clientePorDefecto(int id)
    {
        ejecutar(QStringLiteral("UPDATE Sucursales SET Id_ClientePorDefault = %1").arg(id));
        QVERIFY(m_firma.activar(1, 1));
        UsuarioActivo.IdUsuario = kUsuario;
    }

    // Recovers giving the numbers in turn; after the last one the user gives up.
    qint64 recuperar(int tipo, const QList<qint64>& numeros, int* pedidos = nullptr)
    {
        int n = 0;
        const qint64 id = RecuperarComprobanteFE(1, tipo, [&](qint64& numero) {
            if (n >= numeros.size())
                return false;
            numero = numeros[n++];
            return true;
        });
        if (pedidos)
            *pedidos = n;
        return id;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        const QString fallo = FirmaConAgenciaFalsa(m_firma, m_agencia);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        ejecutar("UPDATE Entidades SET CodCondIVA = 2");
        ejecutar("UPDATE Sucursales SET Moneda = 'P', DecimalesUnidades = 2");
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, Descripcion, Estado) "
                 "VALUES (1, 1, 4, '0003', 'Mostrador', 20)");
        ejecutar("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 12, 1), (1, 13, 1)");
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CodCondIVA,"
                                " CUIT, CuentaCC, Estado) VALUES (%1, 1, 1, 'CLI', 'Cliente inscripto', 'C', 2, '20-11111111-2',"
                                " TRUE, 20), (%2, 1, 1, 'CF', 'Consumidor final', 'C', 1, '', TRUE, 20)")
                     .arg(kCliente)
                     .arg(kConsumidor));
        ejecutar(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) VALUES (%1, 11, '', 20)")
                     .arg(kUsuario));
        clientePorDefecto(0);
        CreaDtModEmpresas();
        RegistrarTesoreria();
        GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int, quint8) { return true; };
        RegistroPantallas::Registrar(QStringLiteral("AbrirDatosCondicionesDeFacturacion"), [this](const QVariant&) {
            ++m_condiciones;
            return true;
        });
        QVERIFY(CertificadoAgenciaFalsa(m_firma, m_agencia, 1));
    }

    void cleanupTestCase()
    {
        GanchosFacturacion::cargaFormularioImpresion = {};
        UsuarioActivo.IdUsuario = 0;
        LiberaDtModEmpresas();
        FijarAutoridadesHTTP(QString());
        m_firma.liberar();
    }

    void init()
    {
        m_firma.mensajes().limpiar();
        QVERIFY(m_agencia.reiniciar());
        m_condiciones = 0;
    }

    // An invoice A the agency holds for the registered customer: saved as invoice A of the point of
    // sale with the agency's number and CAE, one line at the net amount; the credit note is offered.
    void recupera()
    {
        const int tipoAfip = GetTipoAFIP(12);
        QVERIFY(m_agencia.fijarComprobante(3, tipoAfip, 7,
            QJsonObject { { "DocTipo", "80" }, { "DocNro", kCuitCliente }, { "CbteFch", "20261201" },
                { "ImpTotal", "121.00" }, { "ImpNeto", "100.00" } }));
        m_firma.mensajes().responder(mrNo);
        const qint64 id = recuperar(12, { 7 });
        QVERIFY2(id != 0, qPrintable(m_firma.mensajes().textos().join('|')));
        const QString fila = QStringLiteral("SELECT CONCAT_WS('|', F.TipoComprobante, F.Id_PtoVta, F.NroComprobante,"
                                            " F.Id_Empresa, F.Fecha, C.Autorizado, I.Autorizado, CHAR_LENGTH(C.CAIE)) FROM Facturas AS F"
                                            " JOIN ComprobantesCalc AS C ON C.Id_Comp = F.Id_Comprobante"
                                            " JOIN ComprobantesINX AS I ON I.Id_Comp = F.Id_Comprobante"
                                            " WHERE F.Id_Comprobante = %1")
                                 .arg(id);
        QCOMPARE(valor(fila).toString(), QStringLiteral("12|1|00000007|300|2026-12-01|1|1|14"));
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', CodigoArticulo, Descripcion, ROUND(ImportePantallaunitario, 2))"
                                      " FROM CompDetallesCalc WHERE Id_Comp = %1")
                           .arg(id))
                     .toString(),
            QStringLiteral("ERRORAFIP|Error AFIP - Comprobante duplicado|100.00"));
        QCOMPARE(m_agencia.contador(QStringLiteral("FECAESolicitar")), 0);
        const QStringList textos = m_firma.mensajes().textos();
        QVERIFY2(textos.last().startsWith(QStringLiteral("Se ha recuperado el comprobante : "))
                && textos.last().endsWith(QStringLiteral("\nDesea realizar la Nota de Credito correspondiente ?")),
            qPrintable(textos.join('|')));
    }

    // A number the database already has is asked again without asking the agency; one the agency
    // does not hold shows its text and is asked again. Giving up creates nothing.
    void preguntaDeNuevo()
    {
        const int antes = documentos();
        int pedidos = 0;
        QCOMPARE(recuperar(12, { 7, 4200 }, &pedidos), qint64(0));
        QCOMPARE(pedidos, 2);
        QCOMPARE(m_agencia.contador(QStringLiteral("FECompConsultar")), 1);
        const QStringList c = cajas();
        QCOMPARE(c.size(), 2);
        QVERIFY2(c.value(0).startsWith(QStringLiteral("Ya exite el comprobante")), qPrintable(c.join('|')));
        QVERIFY2(c.value(1).contains(QStringLiteral("No existen datos")), qPrintable(c.join('|')));
        QCOMPARE(documentos(), antes);
    }

    // What the customer and the queried type decide.
    void cliente_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("docNro");
        QTest::addColumn<int>("porDefecto");
        QTest::addColumn<int>("tipoCreado"); // 0: nothing is created
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("condiciones");
        QTest::newRow("sin documento, cliente por defecto") << 13 << "0" << kConsumidor << 13 << kConsumidor << "" << 0;
        QTest::newRow("sin documento ni cliente por defecto")
            << 13 << "0" << 0 << 0 << 0
            << "La factura a recuperar no tiene Numero de documento y tampoco existe en el sistema un cliente de "
               "facturacion por default"
            << 1;
        QTest::newRow("documento sin empresa")
            << 12 << "20999999990" << kConsumidor << 0 << 0 << "No se encuentra ninguna empresa con el documento/CUIT : 20999999990"
            << 0;
        QTest::newRow("nota de credito que seria factura")
            << 18 << kCuitCliente << 0 << 0 << 0 << "El comprobante consultado es " + GetNombreTipoComp(18) << 0;
    }
    void cliente()
    {
        QFETCH(int, tipo);
        QFETCH(QString, docNro);
        QFETCH(int, porDefecto);
        QFETCH(int, tipoCreado);
        QFETCH(int, empresa);
        QFETCH(QString, caja);
        QFETCH(int, condiciones);
        clientePorDefecto(porDefecto);
        static qint64 numero = 100;
        ++numero;
        QVERIFY(m_agencia.fijarComprobante(3, GetTipoAFIP(tipo), numero,
            QJsonObject { { "DocTipo", docNro == "0" ? "99" : "80" }, { "DocNro", docNro }, { "CbteFch", "20261202" },
                { "ImpTotal", "242.00" }, { "ImpNeto", "200.00" } }));
        const int antes = documentos();
        m_firma.mensajes().responder(mrNo);
        const qint64 id = recuperar(tipo, { numero });
        QCOMPARE(m_condiciones, condiciones);
        if (tipoCreado == 0) {
            QCOMPARE(id, qint64(0));
            QCOMPARE(documentos(), antes);
            QVERIFY2(cajas().value(0).startsWith(caja), qPrintable(cajas().join('|')));
            return;
        }
        QVERIFY2(id != 0, qPrintable(m_firma.mensajes().textos().join('|')));
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa, NroComprobante) FROM Facturas"
                                      " WHERE Id_Comprobante = %1")
                           .arg(id))
                     .toString(),
            QStringLiteral("%1|%2|%3").arg(tipoCreado).arg(empresa).arg(QString::number(numero).rightJustified(8, u'0')));
        // Letter B: the line carries the total.
        QCOMPARE(valor(QStringLiteral("SELECT ROUND(TotalFinal, 2) FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id)).toDouble(),
            242.0);
        QVERIFY2(cajas().isEmpty(), qPrintable(cajas().join('|')));
    }
};

QTEST_MAIN(TstRecuperarComprobanteAFIP)
#include "tst_RecuperarComprobanteAFIP.moc"
