// Synchronising 1,000 marketplace orders against the fake marketplace on loopback: the first run,
// which reads every order and its billing data and makes a customer-free sales order of each, and
// a second run over the same orders, which only refreshes their marketplace state. A timed
// command: it prints the seconds of each run. Run with the private server's socket in
// NV_DB_SOCKET.

#include "BenchFirma.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "GanchosFacturacion.h"
#include "MercadoLibreCliente.h"
#include "MercadoLibreLib.h"
#include "NvServidorMercadoLibre.h"
#include "RegistrarTesoreria.h"
#include "RegistroMensajes.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkString.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cantidad = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    // Boxes are noted, not shown: the run must not wait for anybody.
    RegistroMensajes mensajes;
    std::unique_ptr<NvTestDb> base;
    QString error;
    NvServidorMercadoLibre ml;
    if (!ml.iniciar() || !AbrirFirmaBench(QStringLiteral("bench_mercadolibre"), base, error)) {
        std::fprintf(stderr, "%s%s\n", qPrintable(ml.error()), qPrintable(error));
        return 1;
    }
    EstablecerClaveEncriptacion(QStringLiteral("clave-bench"));
    QTemporaryDir carpeta;
    const QString ini = carpeta.filePath(QStringLiteral("Norvaxa.ini"));
    {
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write("[Norvaxa]\r\n[MercadoLibre]\r\nUrlApi=" + ml.base().toUtf8()
            + "\r\nIdAplicacion=app-prueba\r\nClaveAplicacion="
            + EncriptarTexto(QStringLiteral("secreto-app")).toUtf8()
            + "\r\nUrlRedireccion=https://127.0.0.1/retorno\r\nArchivoCA="
            + ml.autoridad().archivoCA().toUtf8() + "\r\n");
    }
    FijarArchivoIni(ini, QStringLiteral("Norvaxa"));
    if (!CargarFilasBench(
            { QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
                             "(1, '30123456781', 'Firma', 2)"),
                QStringLiteral(
                    "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Moneda, DecimalesUnidades) "
                    "VALUES (1, 1, 'Central', 'P', 2)"),
                QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
                               "Id_PtoVtaClase, Estado) VALUES "
                               "(1, 1, '0001', 1, 20)"),
                QStringLiteral(
                    "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 6, 1)"),
                QStringLiteral(
                    "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
                    "CodCondIVA, "
                    "CUIT, Estado) VALUES (500, 1, 1, 'C1', 'CLIENTE', 'C', 1, '20222222223', 20)"),
                QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, "
                               "TipoArticulo, Estado) "
                               "VALUES (1, 1, 'A1', 'Tornillo', 1, 20), (3, 1, 'GEN', 'Generico', 1, 20), "
                               "(4, 1, 'ENV', 'Envio', 1, 20)") },
            error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The data module's lists (price types …), as the program opens them at start.
    ActivaDatasetsDtMod(true);
    SetEntidadActiva(1);
    SetSucursalActiva(1);
    CreaDtModEmpresas();
    InicTiposComprobantes(2);
    RegistrarTesoreria();
    GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int, quint8) { return true; };
    LeerMLConfig();
    TRMLConfig c = DtModMercadoLibre()->Config;
    c.IdArticuloDef = 3;
    c.IdArtCostoEnvioDef = 4;
    c.IdEmpresaDef = 500;
    c.SincroDiasAtras = 30;
    DtModMercadoLibre()->GrabarMLConfig(c);

    const QString hoy = GetFechaHoraServidor().date().toString(Qt::ISODate);
    QJsonArray ordenes;
    for (int i = 0; i < cantidad; ++i)
        ordenes.append(QJsonObject {
            { "id", qint64(2000001000000) + i },
            { "pack_id", QJsonValue() },
            { "date_created", hoy + "T10:00:00.000-03:00" },
            { "tags", QJsonArray { "delivered" } },
            { "order_items",
                QJsonArray {
                    QJsonObject { { "item", QJsonObject { { "seller_sku", "a1" }, { "title", "Tornillo" } } },
                        { "quantity", 1 }, { "unit_price", 121 }, { "full_unit_price", 121 },
                        { "sale_fee", 10 } } } },
            { "buyer",
                QJsonObject { { "id", 9000 + i }, { "nickname", "COMPRADOR" }, { "first_name", "Ana" },
                    { "last_name", "Paz" } } },
            { "payments", QJsonArray { QJsonObject { { "shipping_cost", 0 } } } },
            { "billing", QJsonObject { { "doc_type", "DNI" }, { "doc_number", "20222222223" } } },
        });
    if (!ml.fijarOrdenes(ordenes)) {
        std::fprintf(stderr, "%s\n", qPrintable(ml.error()));
        return 1;
    }
    TServicioML s;
    if (!s.CanjearCodigo(QStringLiteral("codigo-valido"))) {
        std::fprintf(stderr, "%s\n", qPrintable(s.UltimoError()));
        return 1;
    }
    // Statements the program's connection has sent so far (the server's count, this read included),
    // and of them those bound: each of these also costs its preparation and reset, two more round
    // trips that the count leaves out.
    const auto contador = [](const char* variable) {
        return ValorSQL(DtMod->MyConnection(),
            QStringLiteral("SELECT VARIABLE_VALUE FROM "
                           "information_schema.SESSION_STATUS WHERE "
                           "VARIABLE_NAME = '%1'")
                .arg(QLatin1String(variable)),
            QStringLiteral("bench"), QStringLiteral("q"))
            .toLongLong();
    };
    const auto enviadas = [&] { return contador("QUESTIONS"); };
    const auto preparadas = [&] { return contador("COM_STMT_PREPARE"); };
    for (const char* vuelta : { "primera (crea los pedidos)", "segunda (solo estados)" }) {
        const qint64 preparadasAntes = preparadas();
        const qint64 antes = enviadas();
        QElapsedTimer t;
        t.start();
        DtModMercadoLibre()->GetOrdersFromML();
        const double segundos = double(t.nsecsElapsed()) / 1e9;
        const qint64 sentencias = enviadas() - antes - 1;
        const qint64 conValores = preparadas() - preparadasAntes;
        const int relaciones
            = ValorSQL(DtMod->MyConnection(), QStringLiteral("SELECT COUNT(*) FROM ML_RelOrdersComps"),
                QStringLiteral("bench"), QStringLiteral("q"))
                  .toInt();
        std::printf(
            "sincronizar %d ordenes, %s: %.2f s (%d pedidos relacionados, %.1f sentencias por orden, %.1f de "
            "ellas con valores enlazados)\n",
            cantidad, vuelta, segundos, relaciones, double(sentencias) / cantidad,
            double(conValores) / cantidad);
    }
    LiberarDtModMercadoLibre();
    return 0;
}
