// An authorised electronic invoice printed to PDF through the program as composed (the mail's
// PDF slot): a reader finds in the PDF the agency's QR address followed by the payload of the
// invoice, and the interleaved 2-of-5 barcode of its 40 digits.

#include "CRM.h"
#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistrarTodo.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "FormularioPrueba.h"
#include "qmkString.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_ImpresionComprobanteFE");

QString Ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<sin terminar>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstImpresionComprobanteFE : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_impresionfe"), false };
    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        NV_REQUIRE_DB(m_db);
        RegistrarTodo();
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        FijarArchivoIni(m_firma.archivo(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        QStandardPaths::setTestModeEnabled(true);
        FijarAlcanceRegistro(kOrg, kApp);
        CrearZtWinReg();
        ZtWinReg->BorrarClave(QString());
        RegCreaClaveSucursal(1, 1);
        RegCreaClavePtoVta(1, 1);
    }

    void cleanupTestCase()
    {
        if (ZtWinReg) {
            QSettings s(kOrg, kApp);
            s.clear();
            s.sync();
            QFile::remove(s.fileName());
        }
        LiberarZtWinReg();
        m_firma.liberar();
    }

    void qrYBarrasLegibles()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("zbar-tools and poppler-utils are needed (tools/deps installs them)");
        m_firma.ejecutar(QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Id_PtoVtaClase,"
                                        " TipoPapel, Estado) VALUES (1, 1, '0001', 4, 2, 20)"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante,"
            " Fecha, Id_Empresa, CodigoEmpresa, NombreEmpresa, TipoDocumento, NroCUIT, Total, Divisa,"
            " CotizacionDivisa, Estado) VALUES (31, 1, 1, 12, '0001', '00000123', '2024-03-05', 7, 'C7', 'ACME SA',"
            " 80, '30-71234567-1', 1234.5, 'P', 1, 20)"));
        m_firma.ejecutar(QStringLiteral("INSERT INTO ComprobantesINX (Id_Comp, EsFE, Autorizado) VALUES (31, 1, 1)"));
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO ComprobantesCalc (Id_Entidad, Id_PtoVta, Id_Comp, Tipo, NroPtoVta, Numero, Id_Empresa,"
            " EmpresaNombre, CUIT, CodCondIVA, FECHA_y_Hora, TotalFinal, EsFE, Autorizado, CAIE, CAIEVto) VALUES"
            " (1, 1, 31, 12, '0001', '00000123', 7, 'ACME SA', '30-71234567-1', 2, '2024-03-05 10:00:00', 1234.5,"
            " 1, 1, '74123456789012', '2024-03-15')"));
        m_firma.ejecutar(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, NroRenglon,"
                                        " CodigoArticulo, Descripcion, Estado) VALUES (31, 1, 1, 'A1', 'Tornillo', 20)"));

        // The electronic form of the type, with the QR code and the barcode.
        const QString forms = IncluirBarra(m_dir.filePath(QStringLiteral("forms")));
        QVERIFY(QDir().mkpath(forms));
        RegSetDefaultFormsPath(forms);
        RegSetFormsPath(1, forms);
        QFile ini(forms + QStringLiteral("Forms.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(ACp1252(QStringLiteral("[Formularios]\r\nFrm2=Hoja A4\r\n[Frm2]\r\n%1=fact\r\n")
                              .arg(GetNombreTipoComp(12))));
        ini.close();
        FormularioPrueba f;
        CampoPrueba qr;
        qr.texto = QStringLiteral("CodQRAFIP");
        qr.top = 100;
        qr.left = 100;
        qr.alto = 200;
        qr.ancho = 200;
        f.imagenCampos[0] = qr;
        CampoPrueba barras = qr;
        barras.texto = QStringLiteral("CodBarrasAFIP");
        barras.top = 450;
        barras.alto = 60;
        barras.ancho = 500;
        f.imagenCampos[1] = barras;
        QVERIFY(f.guardar(forms + QStringLiteral("fact_FE.frm")));

        TRComprobante c;
        c.IdComprobante = 31;
        const QString pdf = m_dir.filePath(QStringLiteral("factura.pdf"));
        QVERIFY(GanchosCRM::imprimirPdfComprobante(c, 0, pdf));
        QVERIFY(QFileInfo::exists(pdf));
        m_firma.verificarSinMensajes();

        Ejecutar(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, m_dir.filePath(QStringLiteral("p")) });
        const QStringList leidos
            = Ejecutar(QStringLiteral("zbarimg"), { QStringLiteral("-q"), m_dir.filePath(QStringLiteral("p-1.png")) })
                  .split(u'\n', Qt::SkipEmptyParts);
        QString payload;
        for (const QString& l : leidos)
            if (l.startsWith(QStringLiteral("QR-Code:https://www.afip.gob.ar/fe/qr/?p=")))
                payload = l.section(QStringLiteral("?p="), 1);
        QVERIFY2(!payload.isEmpty(), qPrintable(leidos.join(u'|')));
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(payload.toLatin1())),
            QStringLiteral("{\"ver\":1,\"fecha\":\"2024-03-05\",\"cuit\":30111111115,\"ptoVta\":1,\"tipoCmp\":1,"
                           "\"nroCmp\":123,\"importe\":1234.50,\"moneda\":\"PES\",\"ctz\":1.00,\"tipoDocRec\":80,"
                           "\"nroDocRec\":30712345671,\"tipoCodAut\":\"E\",\"codAut\":74123456789012}"));
        QVERIFY2(leidos.contains(QStringLiteral("I2/5:3011111111501000174123456789012202403152")),
            qPrintable(leidos.join(u'|')));
    }
};

QTEST_MAIN(TstImpresionComprobanteFE)
#include "tst_ImpresionComprobanteFE.moc"
