// The main window's multi-step operations with recording stand-ins for the screens they chain:
// each stand-in notes its step and answers the next answer of the case's script, so a case reads
// as the user's way through the operation. The active branch comes from a firm database, for the
// branch option that puts the unpaid invoices before the company.

#include "Acciones.h"
#include "DtMod.h"
#include "GanchosOperaciones.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "OperacionesPrincipal.h"
#include "Registros.h"

#include <QQueue>
#include <QtTest>

namespace {

namespace G = GanchosOperaciones;

constexpr int kBloqueada = 45;
constexpr int kSupervisada = 47;
constexpr quint8 kFacturaA = 12;
constexpr quint8 kFacturaCompra = 30;

} // namespace

class TstOperacionesPrincipal : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_operaciones"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    // The script: "ok", "cancel", "abort", "ok:<id>" (a company or an answer with a value), "si",
    // "no". An exhausted script cancels, so a loop that does not end fails on its steps.
    QQueue<QString> m_guion;
    QStringList m_pasos;

    QString siguiente(const QString& paso)
    {
        m_pasos << paso;
        return m_guion.isEmpty() ? QStringLiteral("cancel") : m_guion.dequeue();
    }
    static int resultado(const QString& r)
    {
        if (r.startsWith(QLatin1String("ok")))
            return mrOk;
        return r == QLatin1String("abort") ? mrAbort : mrCancel;
    }
    static int valor(const QString& r) { return r.section(u':', 1).toInt(); }

    void instalar()
    {
        G::ConjuntosTipos = [] {
            return TConjuntosTiposOperaciones { SetOfTipoComprobante { kFacturaA },
                SetOfTipoComprobante { kFacturaCompra }, SetOfTipoComprobante { kFacturaA } };
        };
        G::AbrirEmpresasCodigo = [this](const QString& caption, TREmpresa& e, bool, const SetOfClasesEmpresas& c) {
            const QString r = siguiente(QStringLiteral("Empresa(%1/%2)").arg(caption, QString(QChar(ConjuntoPrimero(c)))));
            if (resultado(r) == mrOk) {
                e.IdEmpresa = valor(r);
                e.Nombre = QStringLiteral("Empresa %1").arg(e.IdEmpresa);
            }
            return resultado(r);
        };
        G::EsEmpresaBloqueada = [](int id) { return id == kBloqueada; };
        G::EsEmpresaSupervisada = [](int id) { return id == kSupervisada; };
        G::ConfirmaUsuarioConPerfil = [this](int perfil) {
            return siguiente(QStringLiteral("Confirma(%1)").arg(perfil)) == QLatin1String("si");
        };
        G::MuestraComprobantesImpagos = [this](const SetOfTipoComprobante&, QString& ids, TREmpresa&) {
            const QString r = siguiente(QStringLiteral("Impagos"));
            ids = QStringLiteral("1000,1001");
            return resultado(r);
        };
        G::GetSaldoComprobantes = [](const QString& ids) { return ids == QLatin1String("1000,1001") ? 150.0 : 0.0; };
        G::GetSaldoCtaCte = [](int) { return 0.0; };
        G::AbrirEmpresaImporteAImputar = [this](TOperCobranza, TREmpresa& e, double& importe) {
            return resultado(siguiente(QStringLiteral("Importe(%1,%2)").arg(e.IdEmpresa).arg(importe)));
        };
        G::AbrirCobrosPagosImputarComprobrobantesImpagos
            = [this](TOperCobranza, TAComprobantesImpagos& impagos, TREmpresa&, double) {
                  const QString r = siguiente(QStringLiteral("Aplicacion"));
                  // "ok:1": the user chose a document to apply.
                  if (valor(r) > 0)
                      impagos[0].C.IdComprobante = 1000;
                  return resultado(r);
              };
        G::AbrirCobrosPagosConformacion = [this](TOperCobranza, TAComprobantesImpagos&, double, TREmpresa&) {
            return resultado(siguiente(QStringLiteral("Conformacion")));
        };
        G::AbrirComprobantesTiposEstados
            = [this](SetOfTipoComprobante& tipos, SetOfEstadoComprobante&, bool, bool, bool) {
                  const QString r = siguiente(QStringLiteral("Tipos"));
                  if (resultado(r) == mrOk)
                      tipos = SetOfTipoComprobante { quint8(valor(r)) };
                  return resultado(r);
              };
        G::AbrirComprobantesSucursalYNumero = [this](bool lista, quint16&, QString& ptoVta, QString& numero) {
            const QString r = siguiente(lista ? QStringLiteral("Numero(lista)") : QStringLiteral("Numero"));
            ptoVta = QStringLiteral("1");
            numero = QString::number(valor(r));
            return resultado(r);
        };
        G::GetIdComprobanteXNro = [](int tipo, int, const QString& numero) {
            return tipo == kFacturaA && numero == QLatin1String("25") ? 1000 : 0;
        };
        G::GetIdComprobanteEmisorXNro = [](int tipo, int idEmisor, const QString&, const QString& numero) {
            return tipo == kFacturaCompra && idEmisor == 20 && numero == QLatin1String("7") ? 2000 : 0;
        };
        G::GetIdComprobanteEmpresaXNro
            = [](int, int idEmpresa, const QString&, TRComprobante& c, const QString& numero) {
                  c.IdComprobante = numero.toInt() + idEmpresa;
                  return true;
              };
        G::GetCantAfectacionesComprobante = [](int id) { return id == 2000; };
        G::AnulaOEliminaComprobante = [this](int id, bool preguntar, bool sinRestaurar, quint8 estado) {
            m_pasos << QStringLiteral("Anula(%1,%2,%3,%4)").arg(id).arg(preguntar).arg(sinRestaurar).arg(estado);
            return true;
        };
        G::FormateaNroComprobante = [](const QString& p, const QString& n) {
            return QStringLiteral("%1-%2").arg(p.rightJustified(4, u'0'), n.rightJustified(8, u'0'));
        };
        G::AbrirComprobanteDetalle = [this](const TRComprobante& c) { m_pasos << QStringLiteral("Detalle(%1)").arg(c.IdComprobante); };
        G::ElegirArticulo = [this](const QString& titulo, qint64& id, QString& codigo) {
            const QString r = siguiente(QStringLiteral("Articulo(%1)").arg(titulo));
            id = valor(r);
            codigo = QStringLiteral("A%1").arg(id);
            return resultado(r);
        };
        G::AbrirArticulosAltaRapida = [this](const QString& titulo, qint64& id, QString& codigo) {
            const QString r = siguiente(QStringLiteral("Alta(%1)").arg(titulo));
            id = valor(r);
            codigo = QStringLiteral("N%1").arg(id);
            return resultado(r);
        };
        G::CopiaDatosArticulo = [this](qint64 origen, qint64 destino) {
            m_pasos << QStringLiteral("Copia(%1,%2)").arg(origen).arg(destino);
            return true;
        };
        GanchosPrincipal::GetNombreTipoComp = [](int tipo) {
            return tipo == kFacturaA ? QStringLiteral("Factura A") : QStringLiteral("Factura de Compra");
        };
        RegistrarOperacionesPrincipal();
    }

    void opcionImpagos(bool activa)
    {
        m_firma.ejecutar(QStringLiteral("UPDATE Sucursales SET MuestraComprobantesImpagosAlCobrar = %1")
                             .arg(activa ? 1 : 0));
        QVERIFY(m_firma.activar(1, 1));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        instalar();
    }

    void cleanupTestCase()
    {
        UsuarioActivo.IdPerfil = 0;
        m_firma.liberar();
    }

    void init()
    {
        m_guion.clear();
        m_pasos.clear();
        m_mensajes.limpiar();
    }

    void cobrosYPagos_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("impagos");
        QTest::addColumn<int>("perfil");
        QTest::addColumn<QStringList>("guion");
        QTest::addColumn<QStringList>("pasos");

        const QString cobro = QStringLiteral("ActCajaCobroEmpresa");
        const QString pago = QStringLiteral("ActCajaPagoEmpresa");
        const QString emp = QStringLiteral("Empresa(Cobro a Empresa/*)");
        const QString empPago = QStringLiteral("Empresa(Pago a Empresa/*)");

        QTest::newRow("con impagos: cancelar la empresa vuelve a los impagos")
            << cobro << true << 2 << QStringList { "ok", "cancel", "cancel" }
            << QStringList { "Impagos", emp, "Impagos" };
        QTest::newRow("con impagos: el importe es el saldo de los elegidos")
            << cobro << true << 2 << QStringList { "ok", "ok:10", "cancel" }
            << QStringList { "Impagos", emp, "Importe(10,150)" };
        QTest::newRow("sin impagos: cancelar la empresa termina")
            << cobro << false << 2 << QStringList { "cancel" } << QStringList { emp };
        QTest::newRow("empresa bloqueada: el selector otra vez")
            << cobro << false << 2 << QStringList { "ok:45", "cancel" } << QStringList { emp, emp };
        QTest::newRow("abort en el importe vuelve a la empresa")
            << cobro << false << 2 << QStringList { "ok:10", "abort", "cancel" }
            << QStringList { emp, "Importe(10,0)", emp };
        QTest::newRow("abort en la conformacion con documentos vuelve a la aplicacion")
            << cobro << false << 2 << QStringList { "ok:10", "ok", "ok:1", "abort", "cancel" }
            << QStringList { emp, "Importe(10,0)", "Aplicacion", "Conformacion", "Aplicacion" };
        QTest::newRow("abort en la conformacion sin documentos vuelve al importe")
            << cobro << false << 2 << QStringList { "ok:10", "ok", "ok", "abort", "cancel" }
            << QStringList { emp, "Importe(10,0)", "Aplicacion", "Conformacion", "Importe(10,0)" };
        QTest::newRow("conformado: la siguiente empresa")
            << cobro << false << 2 << QStringList { "ok:10", "ok", "ok:1", "ok", "cancel" }
            << QStringList { emp, "Importe(10,0)", "Aplicacion", "Conformacion", emp };
        QTest::newRow("pago a supervisada por el perfil 1: sin confirmacion")
            << pago << false << 1 << QStringList { "ok:47", "cancel" } << QStringList { empPago, "Importe(47,0)" };
        QTest::newRow("pago a supervisada por otro perfil: negada vuelve a la empresa")
            << pago << false << 2 << QStringList { "ok:47", "no", "cancel" }
            << QStringList { empPago, "Confirma(1)", empPago };
        QTest::newRow("pago a supervisada por otro perfil: confirmada sigue")
            << pago << false << 2 << QStringList { "ok:47", "si", "cancel" }
            << QStringList { empPago, "Confirma(1)", "Importe(47,0)" };
        QTest::newRow("cobro a supervisada: sin confirmacion")
            << cobro << false << 2 << QStringList { "ok:47", "cancel" } << QStringList { emp, "Importe(47,0)" };
        QTest::newRow("deposito: banco, importe y conformacion")
            << QStringLiteral("ActBancosDeposito") << true << 2 << QStringList { "ok:5", "ok", "ok", "cancel" }
            << QStringList { "Empresa(Ingrese el Banco/B)", "Importe(5,0)", "Conformacion",
                   "Empresa(Ingrese el Banco/B)" };
        QTest::newRow("venta de cheques: abort en el importe vuelve al banco")
            << QStringLiteral("ActBancosVtaChq") << false << 2 << QStringList { "ok:5", "abort", "cancel" }
            << QStringList { "Empresa(Ingrese el Banco/B)", "Importe(5,0)", "Empresa(Ingrese el Banco/B)" };
    }

    void cobrosYPagos()
    {
        QFETCH(QString, accion);
        QFETCH(bool, impagos);
        QFETCH(int, perfil);
        QFETCH(QStringList, guion);
        QFETCH(QStringList, pasos);
        opcionImpagos(impagos);
        UsuarioActivo.IdPerfil = quint8(perfil);
        for (const QString& r : guion)
            m_guion.enqueue(r);

        QVERIFY(!RegistroPantallas::Abrir(QStringLiteral("ActCajaCobroEmpresaExecute"), accion));
        QCOMPARE(m_pasos, pasos);
        QVERIFY(m_guion.isEmpty());
    }

    void anulacion_data()
    {
        QTest::addColumn<QStringList>("guion");
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<QStringList>("mensajes");

        QTest::newRow("propio: termina tras el primero")
            << QStringList { "ok:12", "ok:25" } << QStringList { "Tipos", "Numero(lista)", "Anula(1000,0,0,3)" }
            << QStringList();
        QTest::newRow("propio no encontrado: pregunta otra vez")
            << QStringList { "ok:12", "ok:99", "cancel" } << QStringList { "Tipos", "Numero(lista)", "Numero(lista)" }
            << QStringList { "No se encuentra Factura A 0001-00000099" };
        QTest::newRow("compra: sigue con el mismo proveedor")
            << QStringList { "ok:30", "ok:20", "ok:7", "ok:8", "cancel" }
            << QStringList { "Tipos", "Empresa(/P)", "Numero", "Anula(2000,1,0,3)", "Numero", "Numero" }
            << QStringList { "No se encuentra Factura de Compra 0001-00000008 de Empresa 20" };
        QTest::newRow("compra: sin proveedor termina")
            << QStringList { "ok:30", "cancel" } << QStringList { "Tipos", "Empresa(/P)" } << QStringList();
        QTest::newRow("tipo cancelado") << QStringList { "cancel" } << QStringList { "Tipos" } << QStringList();
    }

    void anulacion()
    {
        QFETCH(QStringList, guion);
        QFETCH(QStringList, pasos);
        QFETCH(QStringList, mensajes);
        for (const QString& r : guion)
            m_guion.enqueue(r);
        RegistroPantallas::Abrir(QStringLiteral("ActTAdminAnularComprobanteExecute"));
        QCOMPARE(m_pasos, pasos);
        QCOMPARE(m_mensajes.textos(), mensajes);
        QVERIFY(m_guion.isEmpty());
    }

    void comprasPorComprobante_data()
    {
        QTest::addColumn<QStringList>("guion");
        QTest::addColumn<QStringList>("pasos");
        const QString emp = QStringLiteral("Empresa(Comprobantes de Empresa/*)");
        QTest::newRow("empresa cancelada") << QStringList { "cancel" } << QStringList { emp };
        QTest::newRow("tipo cancelado") << QStringList { "ok:20", "cancel" } << QStringList { emp, "Tipos" };
        QTest::newRow("numero cancelado")
            << QStringList { "ok:20", "ok:30", "cancel" } << QStringList { emp, "Tipos", "Numero" };
        QTest::newRow("los tres confirmados")
            << QStringList { "ok:20", "ok:30", "ok:7" } << QStringList { emp, "Tipos", "Numero", "Detalle(27)" };
    }

    void comprasPorComprobante()
    {
        QFETCH(QStringList, guion);
        QFETCH(QStringList, pasos);
        for (const QString& r : guion)
            m_guion.enqueue(r);
        RegistroPantallas::Abrir(QStringLiteral("ActArticuloMuestraComprasXCompExecute"));
        QCOMPARE(m_pasos, pasos);
        // The sale side asks no company and takes a document of any company.
        m_pasos.clear();
        m_guion = QQueue<QString>({ "ok:12", "ok:7" });
        RegistroPantallas::Abrir(QStringLiteral("ActArticuloMuestraVentasXCompExecute"));
        QCOMPARE(m_pasos, (QStringList { "Tipos", "Numero(lista)", "Detalle(7)" }));
    }

    void copiaDeArticulo_data()
    {
        QTest::addColumn<QStringList>("guion");
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("a un articulo nuevo")
            << QStringList { "ok:5", "si", "ok:9" }
            << QStringList { "Articulo(Seleccione Artículo Origen a Copiar)", "Alta(Alta de Artículo copiando a A5)",
                   "Copia(5,9)" }
            << "Se ha copiado el Artículo A5 a N9 correctamente.";
        QTest::newRow("a uno existente, confirmado")
            << QStringList { "ok:5", "no", "ok:6", "si" }
            << QStringList { "Articulo(Seleccione Artículo Origen a Copiar)",
                   "Articulo(Seleccione Artículo destino copiando a A5)", "Copia(5,6)" }
            << "Se ha copiado el Artículo A5 a A6 correctamente.";
        QTest::newRow("a uno existente, no confirmado")
            << QStringList { "ok:5", "no", "ok:6", "no" }
            << QStringList { "Articulo(Seleccione Artículo Origen a Copiar)",
                   "Articulo(Seleccione Artículo destino copiando a A5)" }
            << "Ha seleccionado como artículo destino, uno ya existente,\resta operación sobreescribe los datos "
               "originales de \"A6\", Desea Continuar?";
        QTest::newRow("sobre si mismo")
            << QStringList { "ok:5", "no", "ok:5", "si" }
            << QStringList { "Articulo(Seleccione Artículo Origen a Copiar)",
                   "Articulo(Seleccione Artículo destino copiando a A5)" }
            << "El artículo destino debe ser distinto del artículo origen.";
    }

    void copiaDeArticulo()
    {
        QFETCH(QStringList, guion);
        QFETCH(QStringList, pasos);
        QFETCH(QString, mensaje);
        // The yes/no questions come from the message recorder, the rest from the script.
        for (const QString& r : guion) {
            if (r == QLatin1String("si") || r == QLatin1String("no"))
                m_mensajes.responder(r == QLatin1String("si") ? mrYes : mrNo);
            else
                m_guion.enqueue(r);
        }
        RegistroPantallas::Abrir(QStringLiteral("ActTAdminCopiarArticuloExecute"));
        QCOMPARE(m_pasos, pasos);
        QCOMPARE(m_mensajes.ultimo().texto, mensaje);
    }

    // An operation is offered while every screen it chains is there, and only then.
    void registradaSegunSusGanchos()
    {
        const QString cobro = QStringLiteral("ActCajaCobroEmpresaExecute");
        QVERIFY(RegistroPantallas::Registrada(cobro));
        const auto guardado = G::AbrirCobrosPagosConformacion;
        G::AbrirCobrosPagosConformacion = nullptr;
        RegistrarOperacionesPrincipal();
        QVERIFY(!RegistroPantallas::Registrada(cobro));
        QCOMPARE(OperacionesPrincipalIncompletas(), QStringList { cobro });
        QVERIFY(RegistroPantallas::Registrada(QStringLiteral("ActTAdminAnularComprobanteExecute")));
        G::AbrirCobrosPagosConformacion = guardado;
        RegistrarOperacionesPrincipal();
        QVERIFY(RegistroPantallas::Registrada(cobro));
        QVERIFY(OperacionesPrincipalIncompletas().isEmpty());
    }

    void nombreDeLaExportacion_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("con usuario") << "juan" << "caja1_juan.reg";
        QTest::newRow("sin usuario") << "" << "caja1_Unknown.reg";
    }

    void nombreDeLaExportacion()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, nombre);
        QCOMPARE(NombreExportacionPuesto(QStringLiteral("caja1"), usuario), nombre);
    }
};

QTEST_MAIN(TstOperacionesPrincipal)
#include "tst_OperacionesPrincipal.moc"
