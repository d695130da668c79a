// The perceptions a sales document carries, as one table of named cases on a firm database made by
// the program's own scripts: each case activates some of the own company's agent registrations,
// picks a customer, a point of sale, exemptions and registry rows, answers the editor's questions,
// and expects the other-tax rows (registration, rate, advance flag), the messages and the result.

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "qmkNumero.h"

#include <QtTest>
#include <functional>

namespace {

// Registrations: 1 gross income CABA with registry, 2 gross income Buenos Aires with registry,
// 3 VAT not applied at points of sale 1, 3 and 5 to 9, 4 VAT for anyone with a valid tax id.
constexpr int kAGIP = 1;
constexpr int kARBA = 2;
constexpr int kIVA = 3;
constexpr int kIVACUIT = 4;
// Customers: a final consumer, registered taxpayers in CABA and in Buenos Aires, monotributistas
// with and without tax id.
constexpr int kConsumidor = 10;
constexpr int kInscriptoCABA = 11;
constexpr int kInscriptoBsAs = 12;
constexpr int kMonoConCUIT = 13;
constexpr int kMonoSinCUIT = 14;

struct TCaso {
    const char* nombre;
    QList<int> agentes;
    int cliente;
    int ptoVta = 4;
    std::function<QString(const QDate& hoy)> preparar; // SQL run before, given the server's date
    QVariantList respuestas;
    QStringList filas; // "agente:porc:anticipo"
    std::function<QStringList(const QDate& hoy)> mensajes;
    bool resultado;
    QStringList preguntas = {};
};

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("''yyyy-MM-dd''"));
}

QString padron(int provincia, const QDate& hasta, double percepcion)
{
    return QStringLiteral("INSERT INTO Empresas_PercRet (Id_Entidad, Id_Empresa, Id_TipoTributo, Id_Provincia, "
                          "FPublicacion, FHasta, Percepcion, Estado) VALUES (1, %1, 2, %2, %3, %4, %5, 20)")
        .arg(kInscriptoCABA)
        .arg(provincia)
        .arg(fecha(hasta.addDays(-30)), fecha(hasta))
        .arg(percepcion);
}

QString exencion(int agente, const QString& hasta)
{
    return QStringLiteral("INSERT INTO Empresas_ExencionesImp (Id_Empresa, Id_AgentePercRet, FechaAlta, FechaHasta, "
                          "Estado) VALUES (%1, %2, '2020-01-01', %3, 20)")
        .arg(kInscriptoCABA)
        .arg(agente)
        .arg(hasta);
}

const QString kRecordarAGIP = QStringLiteral("Recuerde actualizar padrón de Percepciones IBB AGIP.");
const QString kActualizarAGIP
    = QStringLiteral("Para proseguir con la operación deberá,\r actualizar padrón de Percepciones IBB AGIP de sus Empresas.");
const QString kPreguntaARBA = QStringLiteral("La mercadería se entregará en Provincia de Buenos Aires?.");

} // namespace

class TstPercepcionesFacturador : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_percepcionesfact"), false };
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        ejecutar(QStringLiteral("UPDATE Entidades SET CodCondIVA = 2"));
        InicTiposComprobantes(2);
        ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, TipoDocumento, CUIT, "
            "CodCondIVA, CodigoProvincia, Estado) VALUES "
            "(10, 1, 1, 'CF', 'Consumidor', 'C', 99, '', 1, 1, 20), "
            "(11, 1, 1, 'RI1', 'Inscripto CABA', 'C', 80, '20-12345678-6', 2, 1, 20), "
            "(12, 1, 1, 'RI2', 'Inscripto Provincia', 'C', 80, '27-23456789-1', 2, 2, 20), "
            "(13, 1, 1, 'M1', 'Monotributo con CUIT', 'C', 80, '20-12345678-6', 7, 1, 20), "
            "(14, 1, 1, 'M2', 'Monotributo sin CUIT', 'C', 96, '', 7, 1, 20)"));
        ejecutar(QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES "
                                "(4, 1, '0004', 20), (6, 1, '0006', 20)"));
    }
    void cleanupTestCase() { m_firma.liberar(); }

    void preparaPercepciones_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < casos().size(); ++i)
            QTest::newRow(casos()[i].nombre) << i;
    }
    void preparaPercepciones()
    {
        QFETCH(int, caso);
        const TCaso& c = casos()[caso];
        const QDate hoy = GetFechaHoraServidor().date();
        ejecutar(QStringLiteral("DELETE FROM Entidades_AgentePercRet"));
        ejecutar(QStringLiteral("DELETE FROM Empresas_ExencionesImp"));
        ejecutar(QStringLiteral("DELETE FROM Empresas_PercRet"));
        const QStringList agentes {
            QStringLiteral("(1, 1, 2, 1, 'Percepción', 'A IIBB CABA', 0, TRUE, 3, '', 20)"),
            QStringLiteral("(2, 1, 2, 2, 'Percepción', 'B IIBB Buenos Aires', 0, TRUE, 2.5, '', 20)"),
            QStringLiteral("(3, 1, 3, 0, 'Percepción', 'C IVA', 0, FALSE, 1.5, '1,3,5-9', 20)"),
            QStringLiteral("(4, 1, 3, 0, 'Percepción', 'D IVA con CUIT', 127, FALSE, 1, '', 20)"),
        };
        QStringList activos;
        for (int a : c.agentes)
            activos << agentes[a - 1];
        ejecutar(QStringLiteral("INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, Id_TipoTributo, "
                                "Id_Provincia, TipoAgente, Concepto, CodCondIVA, UsaPadron, PorcDefault, "
                                "IdsPtosVtsNOT, Estado) VALUES ")
            + activos.join(QStringLiteral(", ")));
        if (c.preparar)
            ejecutar(c.preparar(hoy));

        TEditorFacturador ed(TFFactArticulos);
        ed.leerSucursal();
        QVERIFY(ed.CreaComprobanteTmp());
        QVERIFY(LeerEmpresa(LeerEmpXId, c.cliente, ed.Emp));
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET Tipo = 13, Id_PtoVta = %1, Id_Empresa = %2, "
                                "CodCondIVA = %3, CUIT = '%4', EmpresaNombre = '%5' WHERE Id_TmpComp = %6")
                     .arg(c.ptoVta)
                     .arg(c.cliente)
                     .arg(ed.Emp.CodCondIVA)
                     .arg(ed.Emp.CUIT, ed.Emp.Nombre)
                     .arg(ed.IdCompTmp));
        auto guion = std::make_unique<TInteraccionGuion>();
        for (const QVariant& r : c.respuestas)
            guion->responder(r);
        TInteraccionGuion* preguntas = guion.get();
        ed.setInteraccion(std::move(guion));

        RegistroMensajes& msj = m_firma.mensajes();
        msj.limpiar();
        QCOMPARE(ed.PreparaPercepciones(), c.resultado);

        QStringList filas;
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Id_AgentePercRet, Porc + 0e0, Id_TipoAnticipoTributo FROM "
                                      "TMP_CompOtrosTributos WHERE Id_TmpComp = %1 ORDER BY Id_TMPOT")
                           .arg(ed.IdCompTmp)));
        while (q.next())
            filas << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toDouble()).arg(q.value(2).toInt());
        QCOMPARE(filas, c.filas);
        QCOMPARE(msj.textos(), c.mensajes ? c.mensajes(hoy) : QStringList());
        if (!c.preguntas.isEmpty())
            QCOMPARE(preguntas->preguntas(), c.preguntas);
        msj.limpiar();
    }

    void textoPercepciones()
    {
        // The header's view lists the rows that carry an amount, then the total.
        TEditorFacturador ed(TFFactArticulos);
        ed.leerSucursal();
        QVERIFY(ed.CreaComprobanteTmp());
        QVERIFY(ed.TextoPercepciones().isEmpty());
        ejecutar(QStringLiteral("INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, Id_TipoTributo, "
                                "TipoAgente, Concepto, Estado) VALUES (91, 1, 3, 'Percepción', 'Perc. IVA', 20), "
                                "(92, 1, 2, 'Percepción', 'Perc. IIBB', 20)"));
        ejecutar(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_AgentePercRet, Porc, Importe) VALUES "
                                "(%1, 91, 1.5, 15), (%1, 92, 0, 0)")
                     .arg(ed.IdCompTmp));
        ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET ImportePercepcionesTotal = 15 WHERE Id_TmpComp = %1")
                     .arg(ed.IdCompTmp));
        QCOMPARE(ed.TextoPercepciones(),
            QStringLiteral("Perc. IVA %1.50 : ") + TextoImporte(15) + QStringLiteral("\n--------------------------\nTOTAL : ")
                + TextoImporte(15));
        ejecutar(QStringLiteral("DELETE FROM Entidades_AgentePercRet"));
    }

private:
    static const QList<TCaso>& casos()
    {
        static const QList<TCaso> r = [] {
            const auto expirada = [](const QDate& hoy) {
                return QStringList { QStringLiteral("La empresa Inscripto CABA posee una exención de C IVA expirada en ")
                    + hoy.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(".\rSe practicarán las Percepciónes correspondientes.") };
            };
            const auto exenta = [](const QDate&) {
                return QStringList { QStringLiteral(
                    "La empresa Inscripto CABA posee exención de C IVA, \rno se practicarán Percepciónes.") };
            };
            QList<TCaso> l;
            l << TCaso { "consumidor final: una fila por registro, todas en 0", { kAGIP, kARBA, kIVA }, kConsumidor,
                4, nullptr, {}, { "1:0:0", "2:0:0", "3:0:0" }, nullptr, false };
            l << TCaso { "punto de venta 6 dentro de 1,3,5-9: en 0", { kIVA }, kInscriptoCABA, 6, nullptr, {},
                { "3:0:1" }, nullptr, true };
            l << TCaso { "punto de venta 4 fuera de 1,3,5-9: su tasa", { kIVA }, kInscriptoCABA, 4, nullptr, {},
                { "3:1.5:1" }, nullptr, true };
            l << TCaso { "exención vencida ayer: se aplica", { kIVA }, kInscriptoCABA, 4,
                [](const QDate& hoy) { return exencion(kIVA, fecha(hoy.addDays(-1))); }, {}, { "3:1.5:1" }, expirada,
                true };
            l << TCaso { "exención que vence hoy: no se aplica", { kIVA }, kInscriptoCABA, 4,
                [](const QDate& hoy) { return exencion(kIVA, fecha(hoy)); }, {}, {}, exenta, false };
            l << TCaso { "exención sin fin: no se aplica", { kIVA }, kInscriptoCABA, 4,
                [](const QDate&) { return exencion(kIVA, QStringLiteral("NULL")); }, {}, {}, exenta, false };
            l << TCaso { "sin exención", { kIVA }, kInscriptoCABA, 4, nullptr, {}, { "3:1.5:1" }, nullptr, true };
            l << TCaso { "AGIP válido hasta hoy: recuerda y aplica la tasa confirmada", { kAGIP }, kInscriptoCABA, 4,
                [](const QDate& hoy) { return padron(1, hoy, 4.5); }, { 5.0 }, { "1:5:1" },
                [](const QDate&) { return QStringList { kRecordarAGIP }; }, true };
            l << TCaso { "AGIP vencido hace veinte días: detiene", { kAGIP, kIVA }, kInscriptoCABA, 4,
                [](const QDate& hoy) { return padron(1, hoy.addDays(-20), 4.5); }, {}, {},
                [](const QDate&) { return QStringList { kActualizarAGIP }; }, false };
            l << TCaso { "AGIP vencido hace tres meses: la tasa del padrón, sin aviso", { kAGIP }, kInscriptoCABA, 4,
                [](const QDate& hoy) { return padron(1, hoy.addMonths(-3), 4.5); }, { QVariant() }, { "1:4.5:1" },
                nullptr, true };
            l << TCaso { "AGIP sin fila de padrón: la tasa del registro", { kAGIP }, kInscriptoCABA, 4, nullptr, {},
                { "1:3:1" }, nullptr, false };
            l << TCaso { "ARBA sin padrón, fuera de la provincia, responde no: 0", { kARBA }, kInscriptoCABA, 4,
                nullptr, { false, QVariant() }, { "2:0:1" }, nullptr, true, { kPreguntaARBA, "Perc.IBB ARBA" } };
            l << TCaso { "ARBA sin padrón, fuera de la provincia, responde sí: su tasa", { kARBA }, kInscriptoCABA, 4,
                nullptr, { true, QVariant() }, { "2:2.5:1" }, nullptr, true };
            l << TCaso { "ARBA sin padrón, cliente de la provincia, responde no: su tasa", { kARBA }, kInscriptoBsAs,
                4, nullptr, { false, QVariant() }, { "2:2.5:1" }, nullptr, true };
            l << TCaso { "127: monotributista con CUIT", { kIVACUIT }, kMonoConCUIT, 4, nullptr, {}, { "4:1:1" },
                nullptr, true };
            l << TCaso { "127: monotributista sin CUIT", { kIVACUIT }, kMonoSinCUIT, 4, nullptr, {}, {}, nullptr,
                false };
            return l;
        }();
        return r;
    }
};

QTEST_MAIN(TstPercepcionesFacturador)
#include "tst_PercepcionesFacturador.moc"
