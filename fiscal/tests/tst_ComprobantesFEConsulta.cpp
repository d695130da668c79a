// The screen of documents the agency authorised, driven as a user does: a range read from the
// fake agency until it has no more, an initial number of 0 refused before asking, and the XML
// files of a range queried twice, one well-formed document per file.

#include "AgenciaFalsaFE.h"
#include "CertificadosFE.h"
#include "ComprobantesFEConsulta.h"
#include "ConsultaComprobantesFE.h"
#include "DtMod.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvServidorAgencia.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "XmlSoap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonObject>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

class TstComprobantesFEConsulta : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_compfeconsulta"), false };
    NvFirmaPrueba m_firma { m_db };
    NvServidorAgencia m_agencia;

    QStringList cajas()
    {
        QStringList r;
        for (const RegistroMensajes::Entrada& e : m_firma.mensajes().entradas())
            if (e.clase == RegistroMensajes::Clase::Mensaje)
                r << e.texto;
        return r;
    }
    void ejecutar(const QString& sql) { m_firma.ejecutar(m_db.db(), sql); }

    // The XML files of invoice A of point of sale 3 in the workstation's folder.
    static QStringList archivosXml()
    {
        QDir d(CarpetaPorDefectoPuesto());
        QStringList r;
        for (const QString& n : d.entryList({ QStringLiteral("*_3-*.xml") }, QDir::Files, QDir::Name))
            r << d.filePath(n);
        return r;
    }

    // Opens the screen, sets the range and runs "Consultar"; answers the grid's rows.
    QStringList consultar(int desde, int hasta, bool xml)
    {
        QStringList filas;
        alAbrirse([&](QDialog* d) {
            auto* tipo = hijo<QComboBox>(d, "CbTipo");
            tipo->setCurrentIndex(tipo->findData(12));
            hijo<QSpinBox>(d, "EdInicial")->setValue(desde);
            hijo<QSpinBox>(d, "EdFinal")->setValue(hasta);
            hijo<QCheckBox>(d, "ChkXML")->setChecked(xml);
            hijo<QPushButton>(d, "BtnConsultar")->click();
            auto* g = hijo<QTableView>(d, "GrdComprobantes");
            for (int f = 0; f < g->model()->rowCount(); ++f)
                filas << g->model()->index(f, 3).data().toString() + ' ' + g->model()->index(f, 6).data().toString() + ' '
                        + g->model()->index(f, 18).data().toString();
            capturarVentana(d, QStringLiteral("ComprobantesFEConsulta"));
            pulsar(d, Qt::Key_F2);
        });
        AbrirComprobantesFEConsulta();
        return filas;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        const QString fallo = FirmaConAgenciaFalsa(m_firma, m_agencia);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, Descripcion, Estado) "
                 "VALUES (1, 1, 4, '0003', 'Mostrador', 20)");
        QVERIFY(CertificadoAgenciaFalsa(m_firma, m_agencia, 1));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(m_agencia.fijarComprobante(3, 1, n,
                QJsonObject { { "DocTipo", "80" }, { "DocNro", "20111111112" }, { "CbteFch", "20261201" },
                    { "ImpTotal", QString::number(100 * n) + ".00" }, { "ImpNeto", QString::number(100 * n) + ".00" } }));
        for (const QString& f : archivosXml())
            QFile::remove(f);
    }

    void cleanupTestCase()
    {
        for (const QString& f : archivosXml())
            QFile::remove(f);
        FijarAutoridadesHTTP(QString());
        m_firma.liberar();
    }

    void init()
    {
        m_firma.mensajes().limpiar();
        QVERIFY(m_agencia.reiniciar());
    }

    // The range goes past what the agency holds: the rows it has are listed and its message ends
    // the loop. An initial number of 0 is refused before the agency is asked.
    void rango()
    {
        QCOMPARE(consultar(1, 5, false), (QStringList { "1 100.00 70000000000001", "2 200.00 70000000000002",
                                             "3 300.00 70000000000003" }));
        QCOMPARE(m_agencia.contador(QStringLiteral("FECompConsultar")), 4);
        QCOMPARE(cajas().size(), 1);
        QVERIFY2(cajas().value(0).contains(QLatin1String("No existen datos")), qPrintable(cajas().join('|')));

        m_firma.mensajes().limpiar();
        QVERIFY(consultar(0, 5, false).isEmpty());
        QCOMPARE(cajas(), QStringList { QStringLiteral("El comprobante inicial debe ser mayor a 0") });
        QCOMPARE(m_agencia.contador(QStringLiteral("FECompConsultar")), 4);
    }

    // The same range twice with XML ticked: one question the second time, and one well-formed XML
    // document per file, the agency's answer as received.
    void xmlDosVeces()
    {
        consultar(1, 3, true);
        QCOMPARE(archivosXml().size(), 3);
        QVERIFY2(cajas().isEmpty(), qPrintable(cajas().join('|')));
        m_firma.mensajes().limpiar();
        m_firma.mensajes().responder(mrYes);
        consultar(1, 3, true);
        QCOMPARE(m_firma.mensajes().textos().size(), 1);
        const QStringList archivos = archivosXml();
        QCOMPARE(archivos.size(), 3);
        QCOMPARE(QFileInfo(archivos.first()).fileName(), ArchivoXmlComprobanteFE(GetNombreTipoComp(12), 3, 1));
        for (const QString& a : archivos) {
            QFile f(a);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray datos = f.readAll();
            NodoXml raiz;
            QVERIFY2(LeerXml(datos, raiz), qPrintable(a));
            QCOMPARE(datos.count("<?xml"), 1);
            QVERIFY(raiz.buscar(QStringLiteral("ResultGet/CodAutorizacion")));
        }
    }
};

QTEST_MAIN(TstComprobantesFEConsulta)
#include "tst_ComprobantesFEConsulta.moc"
