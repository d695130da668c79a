// The workstation's keys per own company, branch and point of sale: creation with defaults, values
// kept across starts, answers for missing keys, the move from the older layout, and the
// administrative actions, against a firm database made by the program's own creation routine.

#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistroEntidad.h"
#include "RegistroMensajes.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"
#include "qmkString.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// These two names fix where the test's settings live: initTestCase sets the registry scope with
// them, cleanupTestCase opens the same store to empty it, and exportaRegistro expects them spelled
// out in the exported key path. Change one here and the literal in that test must change too.
const QString kOrg = QStringLiteral("NorvaxaPruebas");
const QString kApp = QStringLiteral("tst_RegistroEntidad");

} // namespace

// The slots share one database, filled once in initTestCase, and one settings store, emptied by
// init before each slot. A slot can therefore leave keys or another active company behind, but
// rows it adds to the database stay for the slots that follow.
class TstRegistroEntidad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void primerInicioCreaClavesConDefectos();
    void valoresDelUsuarioSeConservan();
    void clavesInexistentes();
    void valoresVaciosOFaltantes();
    void zoom();
    void migraPuntosDeVentaDeSucursal();
    void entidadSinPuntosDeVenta();
    void carpetaPorDefecto();
    void reseteaIndicesImpresoras();
    void pathGeneralDeFormularios();
    void exportaRegistro();

private:
    // A failing statement is reported with its SQL and the driver's error. QFAIL returns from this
    // helper alone, so the calling slot goes on to its next line.
    void ejecutar(const QString& sql);
    // The marker is the fallback for a value that is not there. In a text comparison it differs
    // from both an empty text and "0", so a value that was never written does not pass for a
    // default.
    QVariant valor(const QString& clave, const QString& nombre)
    {
        return ZtWinReg->LeerValorSinCrear(clave, nombre, QStringLiteral("<falta>"));
    }
    QList<int> tiposComprobantes();

    // Declared before m_firma, whose initialiser uses it: members are built in the order of
    // declaration.
    NvTestDb m_db { QStringLiteral("tst_regent"), false };

    NvFirmaPrueba m_firma { m_db };
    QTemporaryDir m_dir;
};

void TstRegistroEntidad::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

// The range in the query keeps each type within one byte and above 0, which the hook in
// initTestCase uses as filler. A failed query gives an empty list, and
// primerInicioCreaClavesConDefectos checks the size for that reason.
QList<int> TstRegistroEntidad::tiposComprobantes()
{
    QList<int> tipos;
    QSqlQuery q(m_db.db());
    q.exec(QStringLiteral("SELECT Tipo FROM TiposComprobantes WHERE Tipo BETWEEN 1 AND 255"));
    while (q.next())
        tipos << q.value(0).toInt();
    return tipos;
}

void TstRegistroEntidad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    // The inserts below name their tables without a database, so the new one has to be the current
    // one first.
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    // Company 5 is the one most slots work on, 6 is there to show that its keys stay apart, and 8
    // gets a branch but no point of sale, for entidadSinPuntosDeVenta.
    ejecutar("INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial, Estado) VALUES "
             "(5, '30111111115', 1, 'Sur SA', 20), (6, '20222222226', 6, 'Norte SRL', 20), "
             "(8, '20333333337', 6, 'Vacia SA', 20)");
    ejecutar("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Estado) VALUES "
             "(1, 5, 'C', 'Centro', 20), (2, 6, 'U', 'Unica', 20), (3, 8, 'V', 'Vacia', 20)");
    // Point of sale 4 also belongs to company 5 but has Estado 22 where the others have 20; the
    // first start is expected to create keys for 1 and 2 and none for 4.
    ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
             "(1, 5, '0001', 'Mostrador', 20), (2, 5, '0002', 'Deposito', 20), (3, 6, '0001', 'Norte', 20), "
             "(4, 5, '0004', 'Baja', 22)");

    // Points the standard folders at Qt's test locations before the registry object exists, so the
    // user's real folders stay out of the run.
    QStandardPaths::setTestModeEnabled(true);
    FijarAlcanceRegistro(kOrg, kApp);
    CrearZtWinReg();

    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(DtMod->AbrirEntidades());

    // Stands in for the program's own list of voucher types. The list has 255 fixed places, so it
    // is zeroed first and the places after the last type stay 0. The lambda holds this object's
    // pointer, which is why cleanupTestCase takes the hook away before the object ends.
    GanchosRegistroEntidad::listaTiposComprobantes = [this](std::array<quint8, 255>& lista) {
        lista.fill(0);
        const QList<int> tipos = tiposComprobantes();
        for (int i = 0; i < tipos.size() && i < 255; ++i)
            lista[i] = quint8(tipos[i]);
        return true;
    };
}

void TstRegistroEntidad::cleanupTestCase()
{
    GanchosRegistroEntidad::listaTiposComprobantes = nullptr;
    GanchosRegistroEntidad::tiposImprimibles = nullptr;
    // Cleanup also runs when initTestCase stopped early, for instance with no database, and then
    // there may be no registry object.
    if (ZtWinReg) {
        QSettings s(kOrg, kApp);
        s.clear();
        // The emptied state is written out before the file is deleted; a change still pending
        // would be written when the QSettings object ends and would bring the file back.
        s.sync();
        QFile::remove(s.fileName());
    }
    LiberarZtWinReg();
    LiberaDtMod();
    Ganchos::conexion = nullptr;
}

// An empty key name stands for the root, so everything earlier slots stored goes away. The company
// is chosen before the branch because branch 1 belongs to company 5; this also undoes the switch
// to company 8 made by entidadSinPuntosDeVenta.
void TstRegistroEntidad::init()
{
    ZtWinReg->BorrarClave(QString());
    QVERIFY(SetEntidadActiva(5));
    QVERIFY(SetSucursalActiva(1));
}

void TstRegistroEntidad::primerInicioCreaClavesConDefectos()
{
    RegistroMensajes registro;
    InicConfigPuesto();
    QVERIFY2(registro.vacio(), qPrintable(registro.textos().join(u'\n')));

    // Branch and points of sale sit side by side under the company. The older layout, with points
    // of sale inside the branch, is covered by migraPuntosDeVentaDeSucursal.
    QCOMPARE(ZtWinReg->SubClaves(QStringLiteral("Ent_5")),
        QStringList({ QStringLiteral("PtoVta_1"), QStringLiteral("PtoVta_2"), QStringLiteral("Suc_1") }));
    // A start creates keys for the active company and leaves the others alone.
    QVERIFY(!ZtWinReg->ExisteClave(QStringLiteral("Ent_6")));
    QCOMPARE(valor("Ent_5", "LstIdSystemFiles").toInt(), 0);

    const QString carpeta = CarpetaPorDefectoPuesto();
    QVERIFY(carpeta.endsWith(u'/'));
    const QString suc = QStringLiteral("Ent_5/Suc_1");
    for (const char* nombre :
        { "DefaultIdPtoVta", "DefaultIdPtoVtaFacturacionGral", "DefaultIdPtoVtaFacturacionGralServicios",
            "DefaultIdPtoVtaFacturacionFE", "DefaultIdPtoVtaFacturacionFEx", "DefaultIdPtoVtaRemitos",
            "DefaultIdPtoVtaRecibosX", "DefaultIdPtoVtaProyectos" })
        QVERIFY2(valor(suc, nombre).toString() == QStringLiteral("1"), nombre);
    QCOMPARE(valor(suc, "DefaultIdDepositoIN").toString(), QStringLiteral("0"));
    QCOMPARE(valor(suc, "DefaultIdDepositoOUT").toString(), QStringLiteral("0"));
    // Called without arguments, the getter answers for the active branch, here branch 1 of company
    // 5.
    QCOMPARE(RegGetDefaultIdPtoVtaRemitos(), 1);
    QCOMPARE(RegGetDefaultFormsPath(), carpeta);

    // The folder carries a final slash, and PDFPath keeps it, but FormsPath is stored without it:
    // a folder "/x/" is expected as "/x".
    QString sinBarra = carpeta;
    sinBarra.chop(1);
    for (const int id : { 1, 2 }) {
        const QString pv = QStringLiteral("Ent_5/PtoVta_%1").arg(id);
        QCOMPARE(valor(pv, "FormsPath").toString(), sinBarra);
        QCOMPARE(valor(pv, "CrtFE").toString(), carpeta + QStringLiteral("CertificadoFE.crt"));
        QCOMPARE(valor(pv, "TestFE").toBool(), false);
        QCOMPARE(valor(pv, "PDFPath").toString(), carpeta);
        const QList<int> tipos = tiposComprobantes();
        // An empty or very short list would let the loop below pass without checking anything.
        QVERIFY(tipos.size() > 10);
        for (const int tipo : tipos) {
            QCOMPARE(valor(pv, QStringLiteral("PrnTipoCmp_%1").arg(tipo)).toString(), QStringLiteral("0"));
            QCOMPARE(valor(pv, QStringLiteral("PrnTipoCmpPrev_%1").arg(tipo)).toBool(), true);
            QCOMPARE(valor(pv, QStringLiteral("PrnTipoCmpPDF_%1").arg(tipo)).toBool(), false);
        }
        // A start must leave numbering rows in the database for each point of sale as well as its
        // registry key.
        QVERIFY(m_db.valor(QStringLiteral("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = %1")
                               .arg(id))
                    .toInt()
            > 0);
    }
}

// The first start creates the keys, since the setters do not create them; the second must then
// fill in only what is missing and leave the values set in between.
void TstRegistroEntidad::valoresDelUsuarioSeConservan()
{
    InicConfigPuesto();
    RegSetTestFE(1, true);
    RegSetDefaultIdPtoVtaRemitos(1, 2);
    RegSetFormsPath(2, QStringLiteral("/srv/formularios"));
    RegSetPrnTipoCmp(1, 12, 3);
    RegSetPrnTipoCmpPDF(1, 12, true);
    // 300 does not fit in one byte, so a getter that narrowed the value would answer 44 here.
    RegSetLstIdSystemFiles(300);

    InicConfigPuesto();
    QVERIFY(RegGetTestFE(1));
    // The flag was set on point of sale 1 alone; point of sale 2 must still hold its default.
    QVERIFY(!RegGetTestFE(2));
    QCOMPARE(RegGetDefaultIdPtoVtaRemitos(), 2);
    // The same value asked for by branch and company, in that order, instead of through the active
    // ones.
    QCOMPARE(RegGetDefaultIdPtoVtaRemitos(1, 5), 2);
    QCOMPARE(RegGetDefaultIdPtoVta(), 1);
    QCOMPARE(RegGetFormsPath(2), QStringLiteral("/srv/formularios"));
    QCOMPARE(RegGetPrnTipoCmp(1, 12), quint8(3));
    QVERIFY(RegGetPrnTipoCmpPDF(1, 12));
    QCOMPARE(RegGetLstIdSystemFiles(), 300);
    // The data module's point-of-sale defaults read the same value.
    QCOMPARE(GetIdPtoVtaDefaultRemitos(), 2);
}

// InicConfigPuesto is left out on purpose, so company 5 has no key. The setters must then store
// nothing: 7 is set as the default point of sale, and the getter still answers 0.
void TstRegistroEntidad::clavesInexistentes()
{
    RegSetTestFE(1, true);
    RegSetDefaultIdPtoVta(1, 7);
    RegSetDefaultFormsPath(QStringLiteral("/srv"));
    RegSetLstIdSystemFiles(9);

    QCOMPARE(RegGetDefaultIdPtoVta(), 0);
    QCOMPARE(RegGetDefaultIdPtoVtaProyectos(1, 5), 0);
    QCOMPARE(RegGetDefaultFormsPath(), QString());
    QCOMPARE(RegGetPrnTipoCmp(1, 12), quint8(0));
    QVERIFY(!RegGetPrnTipoCmpPrev(1, 12));
    QVERIFY(!RegGetPrnTipoCmpPDF(1, 12));
    QCOMPARE(RegGetFormsPath(1), QString());
    QCOMPARE(RegGetCrtFE(1), QString());
    QVERIFY(!RegGetTestFE(1));
    QCOMPARE(RegGetPDFPath(1), QString());
    QCOMPARE(RegGetLstIdSystemFiles(), 0);
    // Neither the getters nor the setters made a key.
    QVERIFY(!ZtWinReg->ExisteClave(QStringLiteral("Ent_5")));
}

// Here the keys exist but hold empty values, so the getters answer with the default folder rather
// than with the empty text they give when the key itself is missing.
void TstRegistroEntidad::valoresVaciosOFaltantes()
{
    InicConfigPuesto();
    const QString carpeta = CarpetaPorDefectoPuesto();
    RegSetPDFPath(1, QString());
    RegSetFormsPath(1, QString());
    RegSetCrtFE(1, QString());
    ZtWinReg->EscribirValor(QStringLiteral("Ent_5/Suc_1"), QStringLiteral("DefaultFormsPath"), QString());
    // An emptied PDFPath reads as the default folder plus a file name pattern, while the value
    // written at creation is the folder alone.
    QCOMPARE(RegGetPDFPath(1),
        carpeta + QStringLiteral("@TIPOCOMPROBANTE/@NROCOMPROBANTE_@FECHACOMPROBANTE_@NOMBRECLIENTE.pdf"));
    QCOMPARE(RegGetFormsPath(1), carpeta);
    // The certificate falls back to the folder without a file name, unlike the path to
    // CertificadoFE.crt that creation stores.
    QCOMPARE(RegGetCrtFE(1), carpeta);
    QCOMPARE(RegGetDefaultFormsPath(), carpeta);

    // The getter of the general path adds the final slash if the stored text lacks it.
    // RegGetFormsPath gives its path back as stored, as valoresDelUsuarioSeConservan shows.
    RegSetDefaultFormsPath(QStringLiteral("/srv/formularios"));
    QCOMPARE(RegGetDefaultFormsPath(), QStringLiteral("/srv/formularios/"));

    // A type that is not in TiposComprobantes gets its defaults on first read, PDF included.
    const QString pv = QStringLiteral("Ent_5/PtoVta_1");
    QVERIFY(!ZtWinReg->ExisteValor(pv, QStringLiteral("PrnTipoCmpPDF_250")));
    // For a type listed in the table a start writes false for PDF; a type first met by a getter
    // gets true. This needs the key of the point of sale to exist: in clavesInexistentes the same
    // read answers false and writes nothing.
    QVERIFY(RegGetPrnTipoCmpPDF(1, 250));
    QVERIFY(RegGetPrnTipoCmpPrev(1, 250));
    QCOMPARE(RegGetPrnTipoCmp(1, 250), quint8(0));
    QVERIFY(ZtWinReg->ExisteValor(pv, QStringLiteral("PrnTipoCmpPDF_250")));
    QVERIFY(ZtWinReg->ExisteValor(pv, QStringLiteral("PrnTipoCmp_250")));

    // A branch value removed by hand reads 0.
    ZtWinReg->BorrarClave(QStringLiteral("Ent_5/Suc_1/DefaultIdPtoVtaRecibosX"));
    QCOMPARE(RegGetDefaultIdPtoVtaRecibosX(), 0);
}

// With no value stored, the first read answers 100 and also writes it. Setting 0 is ignored, so
// the 80 set just before it remains.
void TstRegistroEntidad::zoom()
{
    QCOMPARE(RegGetZoomReportsComprobantes(), quint8(100));
    QCOMPARE(
        ZtWinReg->LeerValorSinCrear(QString(), QStringLiteral("ZoomReportsComprobantes"), 0).toInt(), 100);
    RegSetZoomReportsComprobantes(80);
    RegSetZoomReportsComprobantes(0);
    QCOMPARE(RegGetZoomReportsComprobantes(), quint8(80));
}

// The three old values differ from the defaults: a path of its own, true instead of false, and 4
// instead of 0. If the defaults were created before the move and won over it, each of the checks
// would show it.
void TstRegistroEntidad::migraPuntosDeVentaDeSucursal()
{
    const QString anterior = QStringLiteral("Ent_5/Suc_1/PtoVta_2");
    ZtWinReg->EscribirValor(anterior, QStringLiteral("FormsPath"), QStringLiteral("/viejo"));
    ZtWinReg->EscribirValor(anterior, QStringLiteral("TestFE"), true);
    ZtWinReg->EscribirValor(anterior, QStringLiteral("PrnTipoCmp_12"), 4);

    InicConfigPuesto();
    QVERIFY(!ZtWinReg->ExisteClave(anterior));
    QCOMPARE(RegGetFormsPath(2), QStringLiteral("/viejo"));
    QVERIFY(RegGetTestFE(2));
    QCOMPARE(RegGetPrnTipoCmp(2, 12), quint8(4));
    // What the old key lacked was created with its default.
    QVERIFY(RegGetPrnTipoCmpPrev(2, 12));
}

// Without points of sale the start gives one message, yet still creates the branch key with its
// defaults. The default point of sale is a plain 1 even here.
void TstRegistroEntidad::entidadSinPuntosDeVenta()
{
    QVERIFY(SetEntidadActiva(8));
    QVERIFY(SetSucursalActiva(3));
    RegistroMensajes registro;
    InicConfigPuesto();
    QCOMPARE(registro.textos(),
        QStringList { QStringLiteral("No se encuentran Puntos de Ventas para inicializar") });
    QCOMPARE(ZtWinReg->SubClaves(QStringLiteral("Ent_8")), QStringList { QStringLiteral("Suc_3") });
    QCOMPARE(RegGetDefaultIdPtoVta(), 1);
}

// The first argument is the preferred folder and the second the one used when the first cannot be
// written; either answer ends in a slash.
void TstRegistroEntidad::carpetaPorDefecto()
{
    const QString datos = m_dir.filePath(QStringLiteral("datos"));
    QCOMPARE(CarpetaPorDefectoPuesto(m_dir.path(), datos), m_dir.path() + u'/');
    // A program folder that cannot be written (here: one that does not exist) sends the defaults
    // to the user's data folder, which is created.
    QCOMPARE(CarpetaPorDefectoPuesto(m_dir.filePath(QStringLiteral("no-existe")), datos), datos + u'/');
    QVERIFY(QFileInfo(datos).isDir());
}

void TstRegistroEntidad::reseteaIndicesImpresoras()
{
    InicConfigPuesto();
    // Type 1 is not among the printable types set below, so its 2 must survive the reset.
    RegSetPrnTipoCmp(1, 1, 2);
    Conjunto256 imprimibles;
    imprimibles.incluir(12);
    imprimibles.incluir(13);
    GanchosRegistroEntidad::tiposImprimibles = [imprimibles] { return imprimibles; };

    RegistroMensajes registro;
    ReseteaIndicesImpresoras(4);
    // Taken away before the checks, because a failed QCOMPARE leaves the slot at once and the hook
    // would reach the slots after it.
    GanchosRegistroEntidad::tiposImprimibles = nullptr;
    QCOMPARE(registro.textos(),
        QStringList { QStringLiteral("Indices de Impresoras en Registro, reiniciada ;)") });
    QCOMPARE(ZtWinReg->WRegGetPrinterIndex(1), quint8(4));
    for (const quint8 pv : { 1, 2 }) {
        QCOMPARE(RegGetPrnTipoCmp(pv, 12), quint8(4));
        QCOMPARE(RegGetPrnTipoCmp(pv, 13), quint8(4));
    }
    QCOMPARE(RegGetPrnTipoCmp(1, 1), quint8(2));
    // Point of sale 3 belongs to another company: no key of it appears under this one.
    QVERIFY(!ZtWinReg->ExisteClave(QStringLiteral("Ent_5/PtoVta_3")));
}

// Takes the three ways through the routine: a folder that does not exist ends it without a
// message, a No leaves the general path as it was, and a Yes stores the folder.
void TstRegistroEntidad::pathGeneralDeFormularios()
{
    InicConfigPuesto();
    Conjunto256 imprimibles;
    imprimibles.incluir(12);
    GanchosRegistroEntidad::tiposImprimibles = [imprimibles] { return imprimibles; };
    const QString carpeta = m_dir.path();
    const QString anterior = RegGetDefaultFormsPath();

    {
        RegistroMensajes registro;
        EstablecePathGralFormularios(m_dir.filePath(QStringLiteral("no-existe")));
        QVERIFY(registro.vacio());
        registro.responder(mrNo);
        EstablecePathGralFormularios(carpeta);
        QCOMPARE(registro.textos(),
            QStringList { QStringLiteral("Estas a punto de configurar el path : \r") + carpeta
                + QStringLiteral("\r como gral para todos los formularios. Continuas..?") });
        QCOMPARE(RegGetDefaultFormsPath(), anterior);
    }
    // The recorder of the block above has already ended, so its messages and its prepared No do
    // not reach this part.
    RegistroMensajes registro;
    registro.responder(mrYes);
    EstablecePathGralFormularios(carpeta);
    GanchosRegistroEntidad::tiposImprimibles = nullptr;
    // Only the last message is looked at, since the confirmation question comes before it.
    QCOMPARE(registro.ultimo().texto,
        QStringLiteral("Path : \r") + carpeta + QStringLiteral("\r establecido en el registro de Windows;)"));
    // One folder, two forms: the general path comes back with a final slash, the path of each
    // point of sale as it was given.
    QCOMPARE(RegGetDefaultFormsPath(), carpeta + u'/');
    QCOMPARE(RegGetFormsPath(1), carpeta);
    QCOMPARE(RegGetFormsPath(2), carpeta);
}

void TstRegistroEntidad::exportaRegistro()
{
    InicConfigPuesto();
    RegSetTestFE(2, true);
    const QString archivo = m_dir.filePath(QStringLiteral("Ent_5.reg"));
    QVERIFY(!ExportaRegistroEntidad(QString(), 5));
    QVERIFY(ExportaRegistroEntidad(archivo, 5));
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The closing bracket is left off so that the same text can start the company's own heading or
    // that of a key below it.
    const QString raiz
        = QStringLiteral("[HKEY_CURRENT_USER\\Software\\NorvaxaPruebas\\tst_RegistroEntidad\\Ent_5");
    // The company's own values come first, before the keys under it. The file is opened without
    // text mode, so the line ends must be a bare line feed to match.
    QVERIFY(texto.startsWith(raiz + QStringLiteral("]\n\"LstIdSystemFiles\"=\"0\"\n")));
    QVERIFY(texto.contains(raiz + QStringLiteral("\\PtoVta_2]\n")));
    QVERIFY(texto.contains(raiz + QStringLiteral("\\Suc_1]\n\"DefaultFormsPath\"=")));
    // The search starts at the heading of point of sale 2, whose flag was set to true. A missing
    // text gives -1, which is not greater than the heading's position.
    const int pv2 = texto.indexOf(raiz + QStringLiteral("\\PtoVta_2]"));
    QVERIFY(texto.indexOf(QStringLiteral("\"TestFE\"=\"true\""), pv2) > pv2);
    QVERIFY(!texto.contains(QStringLiteral("PrnIndex")));
}

// Runs under a QCoreApplication, with no windows; the messages are read through RegistroMensajes.
// The macro defines main, so this source builds a program of its own.
QTEST_GUILESS_MAIN(TstRegistroEntidad)
#include "tst_RegistroEntidad.moc"
