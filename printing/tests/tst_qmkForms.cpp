/*
 * Checks the form files and the catalogue of variable values that is printed through them. Form
 * records are built in memory, written to a temporary folder, and then read or converted through
 * the public functions; the results are checked both in the file bytes and in the shared buffer
 * that the reader fills. The other half fills catalogue values by name and line, counts lines and
 * pages from them, and looks up form names in an ini file. Buffer, values and ini path are global,
 * so each test starts from cleared values and loads its own form before asking about it.
 */
#include "FormularioPrueba.h"
#include "RegistroMensajes.h"
#include "qmkForms.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The messages are compared in full, with the file path joined to the end of these prefixes.
const QString kCorrupto = QStringLiteral("ERROR Archivo corrupto: Imposible acceder al archivo ");
const QString kNoAcceso = QStringLiteral("ERROR: Imposible acceder al Formulario de Impresión ");
const QString kNoGuarda = QStringLiteral("ERROR: Imposible guardar el archivo ");

// A form with something in every list, and values in every byte the conversions carry over.
FormularioPrueba FormularioCompleto(const QString& version)
{
    // One content serves for V1, V2 and V21, so the tests can compare what each step keeps, drops
    // or fills in.
    FormularioPrueba f;
    f.version = version;
    f.papel = 1;
    f.ancho = 816;
    f.alto = 1056;
    f.orientacion = 1;
    f.renglones = 25;
    // Description width and the multiple-page flag are known from V2 on: a V1 file ends up with
    // 120 and 0, a V2 file keeps this 70 and 1.
    f.anchoDescripcion = 70;
    f.multiHoja = 1;
    CampoPrueba c;
    // The accented letter shows that texts survive the file's single-byte encoding.
    c.texto = QStringLiteral("Señor");
    c.top = 10;
    // A negative place shows that coordinates are read as signed numbers.
    c.left = -3;
    c.alto = 16;
    c.ancho = 200;
    c.fuente = QStringLiteral("Courier New");
    c.tamanio = 12;
    c.color = 0x00336699;
    c.estilo = 5;
    c.charset = 238;
    c.b221 = 0xA5;
    c.b234 = 0x11; // not carried for field slots
    f.campos[0] = c;
    c.texto = QStringLiteral("CantidadRn");
    // Slot 511 is the last of its list, as 254 is for image fields and boxes. Filling both ends
    // brings out a wrong count or slot size.
    f.campos[511] = c;
    CampoPrueba q = c;
    q.texto = QStringLiteral("CodQRAFIP");
    q.b221 = 0x77; // not carried for image fields
    q.b234 = 0x5A;
    q.b235 = 0xC3;
    f.imagenCampos[254] = q;
    CajaPrueba b;
    b.top = 5;
    b.grosor = 3;
    b.b124 = 0x99;
    // The fill exists from V21 on, so this value must not come back after a conversion: boxes end
    // up white.
    b.relleno = 0x00112233;
    f.cajas[0] = b;
    f.cajas[254] = b;
    ImagenPrueba i;
    i.top = 7;
    i.ancho = 33;
    f.imagenes[3] = i;
    return f;
}

// Makes a folder refuse new entries, even to the superuser; false when the system cannot.
bool Inmutable(const QString& carpeta, bool si)
{
    // O_DIRECTORY makes the call fail for anything but a folder.
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // The present flags are read first and one bit is changed, so the folder's other attributes
    // stay as they were.
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = si ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Gives the entry itself and not a copy, so later changes to its values show through it. The
// counter goes down on matching names alone: 0 takes the first entry of that name, 1 the second.
// An unknown name gives an empty static entry, which keeps the reference valid.
const TVariableFormulario& Entrada(const QString& nombre, int ocurrencia = 0)
{
    for (const TVariableFormulario& v : CatalogoVariablesFormulario())
        if (v.NombreVar == nombre && ocurrencia-- == 0)
            return v;
    static const TVariableFormulario ninguna;
    return ninguna;
}

} // namespace

// Nothing checks the messages after a test here, so tests that care about them compare the list
// themselves.
class TstQmkForms : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RegistroMensajes m_msj;

    QString ruta(const QString& nombre) const { return m_dir.filePath(nombre); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    }
    // Runs before each test and data row. The values are global, and setVariable counts how many
    // are filled in the whole catalogue, so leftovers would spoil it.
    void init()
    {
        m_msj.limpiar();
        LimpiaValoresFormulario();
    }

    // A V1 form fails to print once, is rewritten as V2, and the update brings it to V21: every
    // element survives, boxes turn white, the carried bytes go along untouched.
    void v1HastaV21()
    {
        const QString archivo = ruta(QStringLiteral("v1.frm"));
        QVERIFY(FormularioCompleto(QStringLiteral("V1")).guardar(archivo));

        // The call returns false and still changes the file: the V1 record on disk is replaced by
        // its V2 form, which is read back here.
        QVERIFY(!LeerArchivoFormulario(archivo));
        QCOMPARE(m_msj.textos(), QStringList { kCorrupto + archivo });
        QByteArray v2 = LeerBytes(archivo);
        QCOMPARE(v2.size(), kTamanioFormularioV2);
        // Texts are stored with a length byte in front, so the tag is the byte 2 followed by V2.
        QCOMPARE(v2.left(3), QByteArray("\x02V2"));
        // Bytes 18 and 19 are the description width and the multiple-page flag. V1 has neither, so
        // the conversion writes the defaults 120 and 0.
        QCOMPARE(quint8(v2[18]), quint8(120));
        QCOMPARE(quint8(v2[19]), quint8(0));
        QVERIFY(v2.mid(244272).count('\0') == v2.size() - 244272); // reserved list zero

        m_msj.limpiar();
        // The V2 step is called directly, because the reader refuses V2 files and does not convert
        // them.
        ConvierteFormularioV2(archivo);
        QVERIFY(m_msj.vacio());
        QVERIFY(LeerArchivoFormulario(archivo));
        const QByteArray& b = BufferFormulario();
        QCOMPARE(b.size(), kTamanioFormulario);

        const TEncabezadoFormulario e = EncabezadoFormulario();
        QCOMPARE(e.version, QStringLiteral("V21"));
        QCOMPARE(e.tamanioPapel, quint8(1));
        QCOMPARE(e.ancho, quint16(816));
        QCOMPARE(e.alto, quint16(1056));
        QCOMPARE(e.orientacion, quint8(1));
        QCOMPARE(e.renglonesPorHoja, quint8(25));
        QCOMPARE(e.anchoDescripcion, quint8(120));
        QCOMPARE(e.multiHoja, quint8(0));

        // First and last slot: a slot size that is wrong by one byte would still pass at 0 but not
        // at 511.
        for (int i : { 0, 511 }) {
            const TCampoFormulario c = CampoFormulario(i);
            QCOMPARE(c.texto, i == 0 ? QStringLiteral("Señor") : QStringLiteral("CantidadRn"));
            QCOMPARE(c.top, 10);
            QCOMPARE(c.left, -3);
            QCOMPARE(c.alto, 16);
            QCOMPARE(c.ancho, 200);
            QCOMPARE(c.fuente, QStringLiteral("Courier New"));
            QCOMPARE(c.tamanio, 12);
            QCOMPARE(c.color, 0x00336699u);
            QCOMPARE(c.estilo, quint8(5));
            QCOMPARE(c.charset, quint8(238));
            // The header takes 20 bytes and each field slot 236. The list therefore ends at 20 +
            // 512 * 236 = 120852, where the boxes begin.
            const int base = 20 + i * 236;
            QCOMPARE(quint8(b[base + 221]), quint8(0xA5));
            QCOMPARE(quint8(b[base + 234]), quint8(0));
        }
        // Image fields start at 185112 with the same slot size: slot 254 begins at 245056 and ends
        // at 245292, where the zero tail starts.
        const int baseQr = 185112 + 254 * 236;
        QCOMPARE(ImagenCampoFormulario(254).texto, QStringLiteral("CodQRAFIP"));
        // The rule is the reverse of the one for field slots: byte 221 is cleared here, and bytes
        // 234 and 235 are carried over.
        QCOMPARE(quint8(b[baseQr + 221]), quint8(0));
        QCOMPARE(quint8(b[baseQr + 234]), quint8(0x5A));
        QCOMPARE(quint8(b[baseQr + 235]), quint8(0xC3));
        QCOMPARE(quint8(b[baseQr + 233]), quint8(238));

        for (int i : { 0, 254 }) {
            const TCajaFormulario c = CajaFormulario(i);
            QCOMPARE(c.nombre, QStringLiteral("Caja"));
            QCOMPARE(c.top, 5);
            QCOMPARE(c.grosor, 3);
            QCOMPARE(c.relleno, 0xFFFFFFu);
            // A V21 box takes 132 bytes, and byte 124 must keep its value even though the fill is
            // new.
            QCOMPARE(quint8(b[120852 + i * 132 + 124]), quint8(0x99));
        }
        QCOMPARE(CajaFormulario(1).relleno, 0xFFFFFFu); // even the empty entries
        QCOMPARE(ImagenFormulario(3).top, 7);
        QCOMPARE(ImagenFormulario(3).ancho, 33);
        // The tail starts 1020 bytes later than in the V2 file: 255 boxes, each 4 bytes longer for
        // the fill.
        QCOMPARE(b.mid(245292).count('\0'), b.size() - 245292);
    }

    // The V2 to V21 step keeps what V2 added to the header and the lists.
    void v2AV21()
    {
        const QString archivo = ruta(QStringLiteral("v2.frm"));
        QVERIFY(FormularioCompleto(QStringLiteral("V2")).guardar(archivo));
        ConvierteFormularioV2(archivo);
        QVERIFY(LeerArchivoFormulario(archivo));
        QCOMPARE(EncabezadoFormulario().anchoDescripcion, quint8(70));
        QCOMPARE(EncabezadoFormulario().multiHoja, quint8(1));
        // The builder's fill has no place in a V2 file, so white comes from the conversion.
        QCOMPARE(CajaFormulario(0).relleno, 0xFFFFFFu);
        QVERIFY(m_msj.vacio());
    }

    // Files the reader or a converter must leave exactly as they are.
    void archivosQueNoCambian_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("largo"); // 0: the whole record
        QTest::addColumn<bool>("lee");
        QTest::addColumn<QString>("mensaje");
        // The reader refuses V2 but leaves the file alone; it is the V1 record that it rewrites.
        QTest::newRow("V2 en el lector") << "V2" << 0 << false << kCorrupto;
        // A correct tag is not enough: a record shorter than its version requires is refused and
        // not converted.
        QTest::newRow("V21 corto") << "V21" << 300000 << false << kCorrupto;
        QTest::newRow("V1 corto") << "V1" << 1000 << false << kCorrupto;
        QTest::newRow("V21 entero") << "V21" << 0 << true << QString();
    }
    void archivosQueNoCambian()
    {
        QFETCH(QString, version);
        QFETCH(int, largo);
        QFETCH(bool, lee);
        QFETCH(QString, mensaje);
        const QString archivo = ruta(QStringLiteral("igual.frm"));
        QByteArray bytes = FormularioCompleto(version).bytes();
        if (largo > 0)
            bytes.truncate(largo);
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();

        QCOMPARE(LeerArchivoFormulario(archivo), lee);
        QCOMPARE(m_msj.textos(), mensaje.isEmpty() ? QStringList() : QStringList { mensaje + archivo });
        // After a failed read the buffer has its full size and holds nothing but zeros, so no
        // field of an earlier form remains.
        if (!lee)
            QCOMPARE(BufferFormulario().count('\0'), kTamanioFormulario); // an empty form
        ConvierteFormularioV1(archivo);
        // A whole V2 file is exactly what this converter rewrites, so that row leaves the call
        // out.
        if (version != QLatin1String("V2"))
            ConvierteFormularioV2(archivo);
        QCOMPARE(LeerBytes(archivo), bytes);
    }

    void sinArchivo()
    {
        const QString archivo = ruta(QStringLiteral("no/esta.frm"));
        QVERIFY(!LeerArchivoFormulario(archivo));
        ConvierteFormularioV1(archivo);
        // One message from the reader and one from the converter. An empty name, tried below, is
        // passed over in silence.
        QCOMPARE(m_msj.textos(), (QStringList { kNoAcceso + archivo, kNoAcceso + archivo }));
        m_msj.limpiar();
        ConvierteFormularioV1(QString());
        QVERIFY(m_msj.vacio());
    }

    // Forms copied from Windows keep their upper-case names; the lower-case name still finds them.
    void nombreSinDistinguirMayusculas()
    {
        // The name is saved in mixed case and asked for in lower case, so the match has to come
        // from the search and not from the file system where that tells case apart.
        QVERIFY(FormularioCompleto(QStringLiteral("V21")).guardar(ruta(QStringLiteral("FactA_FE.FRM"))));
        QVERIFY(LeerArchivoFormulario(ruta(QStringLiteral("facta_fe.frm"))));
        QCOMPARE(CampoFormulario(0).texto, QStringLiteral("Señor"));
    }

    // A length byte beyond its span reads the span and is cut to it when converted.
    void largoDanado()
    {
        const QString archivo = ruta(QStringLiteral("danado.frm"));
        QByteArray bytes = FormularioCompleto(QStringLiteral("V2")).bytes();
        // Byte 20 is the length byte of slot 0. It claims 255 characters where the text has room
        // for 100, bytes 21 to 120.
        bytes[20] = char(255); // the first field slot's text
        QByteArray relleno(100, 'x');
        bytes.replace(21, 100, relleno);
        bytes[0] = char(250); // the version tag: 10 characters at most, so "V2" plus filler
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        ConvierteFormularioV2(archivo); // the tag is not "V2": nothing changes
        QCOMPARE(LeerBytes(archivo), bytes);

        // With the tag whole again the conversion runs, and the damaged slot is put to the test.
        bytes[0] = 2;
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        ConvierteFormularioV2(archivo);
        QVERIFY(LeerArchivoFormulario(archivo));
        QCOMPARE(CampoFormulario(0).texto, QString(100, u'x'));
        // The stored length itself is corrected from 255 to 100, so later readers no longer meet
        // the wrong value.
        QCOMPARE(quint8(BufferFormulario()[20]), quint8(100));
        // The font name lies behind the text in the same slot; it is intact because neither
        // reading nor cutting ran past the text.
        QCOMPARE(CampoFormulario(0).fuente, QStringLiteral("Courier New"));
        QVERIFY(m_msj.vacio());
    }

    // A conversion that cannot be written says so and leaves the old form whole.
    void conversionQueNoSeGuarda()
    {
        // A folder of its own, since it is about to be locked and the other tests still need to
        // write in theirs.
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("bloqueado.frm"));
        const QByteArray bytes = FormularioCompleto(QStringLiteral("V1")).bytes();
        QVERIFY(FormularioCompleto(QStringLiteral("V1")).guardar(archivo));
        // The folder is locked and not the form. Saving has to create a new entry in the folder,
        // and this is where it is refused.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        // Permission bits do not stop the superuser, so for that account the immutable flag does
        // the locking.
        const bool inmutable = ::geteuid() == 0 && Inmutable(dir.path(), true);
        if (::geteuid() == 0 && !inmutable)
            QSKIP("this file system cannot refuse writes to the superuser");
        ConvierteFormularioV1(archivo);
        // The flag comes off first, because an immutable folder also refuses a change of
        // permissions. Both locks are lifted before the comparisons, as a failed one leaves the
        // test at once and the folder could then not be removed.
        if (inmutable)
            Inmutable(dir.path(), false);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(m_msj.textos(), QStringList { kNoGuarda + archivo });
        QCOMPARE(LeerBytes(archivo), bytes);
    }

    // The catalogue as the fill routines see it.
    void setVariable_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("renglon");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("entrada"); // the catalogue entry it must reach
        QTest::addColumn<int>("indice"); // value index
        QTest::addColumn<QString>("esperado");

        QTest::newRow("cantidad en minusculas") << "cantidadrn" << 3 << QVariant(2.5) << 2 << true << "CantidadRn"
                                                << 2 << "      2,50";
        // Surplus decimals are dropped: 2.999 becomes 2,99 and not 3,00.
        QTest::newRow("cortado, no redondeado") << "CantidadRn" << 3 << QVariant(2.999) << 2 << true
                                                << "CantidadRn" << 2 << "      2,99";
        QTest::newRow("miles con punto") << "ImporteTotalRn" << 1 << QVariant(-1234567.891) << 2 << true
                                         << "ImporteTotalRn" << 0 << "-1.234.567,89";
        // Zero without decimals gives ten blanks instead of a 0.
        QTest::newRow("cero sin decimales") << "CantidadRn" << 1 << QVariant(0.0) << 0 << true << "CantidadRn" << 0
                                            << QString(10, u' ');
        // 12 decimals are out of range, and the amount is written with 2.
        QTest::newRow("mas de 9 decimales") << "TotalComprobante" << 0 << QVariant(5.0) << 12 << true
                                            << "TotalComprobante" << 0 << QStringLiteral("5,00").rightJustified(20);
        QTest::newRow("texto largo cortado") << "NombreEmisor" << 0 << QVariant(QString(50, u'A')) << 0 << true
                                             << "NombreEmisor" << 0 << QString(40, u'A');
        QTest::newRow("texto corto rellenado") << "NombreEmisor" << 9 << QVariant(QStringLiteral("Sur")) << 0
                                               << true << "NombreEmisor" << 0
                                               << QStringLiteral("Sur").leftJustified(40);
        QTest::newRow("a la derecha") << "CodigoClienteCarta" << 0 << QVariant(QStringLiteral("12")) << 0 << true
                                      << "CodigoClienteCarta" << 0 << "        12";
        // 30/12/1899 is day zero of the Windows date count and stands for no date. Blanks are
        // written, as for the number 0 and for text that is no date, and the call still returns
        // true.
        QTest::newRow("fecha vacia") << "FechaComprobante" << 0 << QVariant(QDate(1899, 12, 30)) << 0 << true
                                     << "FechaComprobante" << 0 << QString(10, u' ');
        QTest::newRow("fecha cero") << "FechaComprobante" << 0 << QVariant(0.0) << 0 << true << "FechaComprobante"
                                    << 0 << QString(10, u' ');
        QTest::newRow("fecha que no es fecha") << "FechaComprobante" << 0 << QVariant(QStringLiteral("ayer")) << 0
                                               << true << "FechaComprobante" << 0 << QString(10, u' ');
        QTest::newRow("fecha") << "FechaComprobante" << 0 << QVariant(QDate(2026, 3, 5)) << 0 << true
                               << "FechaComprobante" << 0 << "05/03/2026";
        QTest::newRow("hora") << "HoraComprobante" << 0 << QVariant(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)))
                              << 0 << true << "HoraComprobante" << 0 << "14:05:09";
        QTest::newRow("QR sin relleno ni corte") << "CodQRAFIP" << 0 << QVariant(QString(30, u'q')) << 0 << true
                                                 << "CodQRAFIP" << 0 << QString(30, u'q');
        // The final blank is part of the catalogue name; without it the next row finds nothing.
        // The digits are cut again: 1234.56789 gives 1.234,5678.
        QTest::newRow("con su blanco final") << "ValorSegundaDivisa " << 0 << QVariant(1234.56789) << 4 << true
                                             << "ValorSegundaDivisa " << 0 << "  1.234,5678";
        QTest::newRow("sin su blanco final") << "ValorSegundaDivisa" << 0 << QVariant(1.0) << 4 << false << ""
                                             << 0 << "";
        // 128 is the last line there is, stored at index 127.
        QTest::newRow("renglon 128") << "DescripcionRn" << 128 << QVariant(QStringLiteral("x")) << 0 << true
                                     << "DescripcionRn" << 127 << QStringLiteral("x").leftJustified(120);
        QTest::newRow("repetido: el primero") << "LugarDeEntregaProvPais" << 0 << QVariant(QStringLiteral("BA"))
                                              << 0 << true << "LugarDeEntregaProvPais" << 0
                                              << QStringLiteral("BA").leftJustified(120);
    }
    void setVariable()
    {
        QFETCH(QString, nombre);
        QFETCH(int, renglon);
        QFETCH(QVariant, valor);
        QFETCH(int, decimales);
        QFETCH(bool, resultado);
        QFETCH(QString, entrada);
        QFETCH(int, indice);
        QFETCH(QString, esperado);

        QCOMPARE(SetVariableFormulario(nombre, renglon, valor, quint8(decimales)), resultado);
        // Counts filled values over the whole catalogue, so a value that also landed in another
        // entry or line is noticed.
        int llenos = 0;
        for (const TVariableFormulario& v : CatalogoVariablesFormulario())
            for (const QString& s : v.ValorVar)
                llenos += s.isEmpty() ? 0 : 1;
        QCOMPARE(llenos, resultado && !esperado.isEmpty() ? 1 : 0);
        if (!resultado)
            return;
        TVariableFormulario v;
        QVERIFY(GetVariableFormulario(entrada, v));
        QCOMPARE(v.ValorVar[size_t(indice)], esperado);
        // Reads the same value by both routes, the copy from GetVariableFormulario and the entry
        // itself. For a name that occurs twice both must reach the first.
        QCOMPARE(Entrada(entrada).ValorVar[size_t(indice)], esperado); // the first entry of the name
    }

    void renglonesFueraDeRango()
    {
        QVERIFY(SetVariableFormulario(QStringLiteral("CantidadRn"), 0, 1.0, 2));
        QVERIFY(SetVariableFormulario(QStringLiteral("CantidadRn"), 129, 1.0, 2));
        QVERIFY(Entrada(QStringLiteral("CantidadRn")).ValorVar == TVariableFormulario().ValorVar);

        QVERIFY(SetVariableFormulario(QStringLiteral("DescripcionRn"), 2, QStringLiteral("a"), 0));
        // Writes a single blank at that line in line variables, including ones that were never
        // set, and leaves header variables alone.
        BlanqueaRenglonFormulario(2);
        QCOMPARE(Entrada(QStringLiteral("DescripcionRn")).ValorVar[1], QStringLiteral(" "));
        QCOMPARE(Entrada(QStringLiteral("DescripcionConceptoRnS")).ValorVar[1], QStringLiteral(" "));
        QCOMPARE(Entrada(QStringLiteral("NombreEmisor")).ValorVar[1], QString());

        TVariableFormulario v;
        QVERIFY(!GetVariableFormulario(QStringLiteral("descripcionrn"), v)); // lookups are case-sensitive
        QVERIFY(v.NombreVar.isEmpty());
    }

    // Every name of the catalogue, counted by category: a name lost or written twice shows here.
    void catalogo()
    {
        QMap<int, int> porCategoria;
        QSet<QString> nombres;
        int conNombre = 0;
        for (const TVariableFormulario& v : CatalogoVariablesFormulario()) {
            if (v.NombreVar.isEmpty()) {
                // An entry without a name is a free place and must not carry a category.
                QCOMPARE(v.Categoria, TCategoriaVariable::SinCategoria);
                continue;
            }
            ++conNombre;
            ++porCategoria[int(v.Categoria)];
            nombres.insert(v.NombreVar);
        }
        QCOMPARE(CatalogoVariablesFormulario().size(), size_t(1024));
        QCOMPARE(conNombre, 902);
        QCOMPARE(nombres.size(), 900); // two names occur twice
        // One count per category, in the order of their numbers. The 18 counts add up to the 902
        // named entries, so one added name changes both figures.
        const QList<int> esperado { 18, 46, 34, 48, 7, 31, 23, 18, 10, 6, 32, 6, 20, 10, 10, 10, 288, 285 };
        for (int c = 0; c < esperado.size(); ++c)
            QCOMPARE(porCategoria.value(c), esperado[c]);
        // The same name serves two categories; the first entry is the one that setting and lookup
        // reach.
        QCOMPARE(Entrada(QStringLiteral("WebCliente")).Categoria, TCategoriaVariable::Cliente);
        QCOMPARE(Entrada(QStringLiteral("WebCliente"), 1).Categoria, TCategoriaVariable::Cartas);
        QVERIFY(nombres.contains(QStringLiteral("EtiEMailCliente24")));
        QVERIFY(nombres.contains(QStringLiteral("EtiArtPrecioVenta6_19")));
    }

    // Lines and pages of a loaded form.
    void renglonesYHojas_data()
    {
        QTest::addColumn<int>("porHoja");
        QTest::addColumn<int>("valores");
        QTest::addColumn<int>("hojas");
        // Pages are rounded up: 61 lines at 30 make 3, while 60 fill 2 exactly without an empty
        // third.
        QTest::newRow("61 a 30 por hoja") << 30 << 61 << 3;
        QTest::newRow("60 a 30 por hoja") << 30 << 60 << 2;
        // No lines per page means no pages, rather than a division by zero.
        QTest::newRow("sin renglones por hoja") << 0 << 61 << 0;
        QTest::newRow("sin valores") << 30 << 0 << 0;
    }
    void renglonesYHojas()
    {
        QFETCH(int, porHoja);
        QFETCH(int, valores);
        QFETCH(int, hojas);
        FormularioPrueba f;
        f.renglones = quint8(porHoja);
        CampoPrueba c;
        c.texto = QStringLiteral("CantidadRn");
        c.alto = 12;
        f.campos[0] = c;
        c.texto = QStringLiteral("DescripcionRn"); // beyond the 128th slot
        f.campos[300] = c;
        c.texto = QStringLiteral("TotalComprobante");
        // The tallest field of the form, but not a line field, so it must not count for the line
        // height.
        c.alto = 40;
        f.campos[2] = c;
        CampoPrueba b = c;
        b.texto = QStringLiteral("CodBarrasArticuloRn");
        b.alto = 22;
        f.imagenCampos[0] = b;
        QVERIFY(f.guardar(ruta(QStringLiteral("hojas.frm"))));
        QVERIFY(LeerArchivoFormulario(ruta(QStringLiteral("hojas.frm"))));

        // The quantity column gets half as many lines: 30 against 61. The line count has to follow
        // the longest column.
        for (int n = 1; n <= valores / 2; ++n)
            SetVariableFormulario(QStringLiteral("CantidadRn"), n, 1.0, 0);
        for (int n = 1; n <= valores; ++n)
            SetVariableFormulario(QStringLiteral("DescripcionRn"), n, QStringLiteral("d"), 0);
        // A value of a variable that is no line must not count, which shows best in the row
        // without values: it still expects 0.
        SetVariableFormulario(QStringLiteral("ValorGen1"), 1, QStringLiteral("no es renglon"), 0);
        QCOMPARE(GetMaxRenglonesFormulario(), valores);
        QCOMPARE(GetCantHojasFormulario(), hojas);
        // 22 comes from the barcode among the image fields: it is taller than the text fields of
        // 12, and the 40 of the total is left out.
        QCOMPARE(GetAltoRenglonFormulario(), 22);
    }

    void usaVariable()
    {
        FormularioPrueba f;
        CampoPrueba c;
        c.texto = QStringLiteral("NotaComprobante3");
        // Slot 400 lies far into the list, so the search has to go past the first slots.
        f.campos[400] = c;
        c.texto = QStringLiteral("FechaVtoComprobante ");
        f.campos[1] = c;
        c.texto = QStringLiteral("FechaComprobante");
        f.imagenCampos[0] = c;
        QVERIFY(f.guardar(ruta(QStringLiteral("usa.frm"))));
        QVERIFY(LeerArchivoFormulario(ruta(QStringLiteral("usa.frm"))));
        QVERIFY(FormularioUsaNotaComprobante());
        // The form holds the name with a final blank, which is a different name for this question;
        // the next check finds it by giving the blank as well.
        QVERIFY(!FormularioUsaFechaVto()); // the slot text as stored, blank included
        QVERIFY(FormularioUsaVariable(QStringLiteral("FechaVtoComprobante ")));
        QVERIFY(!FormularioUsaVariable(QStringLiteral("FechaComprobante"))); // image fields are not searched
        QVERIFY(!FormularioUsaVariable(QStringLiteral("notacomprobante3")));
    }

    // Forms.ini names files of its own folder only.
    void formsIni_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("archivo");
        // The name from the ini comes back in lower case with .frm added, and backslashes become
        // slashes.
        QTest::newRow("nombre") << "FactA" << "facta.frm";
        QTest::newRow("subcarpeta") << "Viejos\\FactA" << "viejos/facta.frm";
        // A value that climbs out of the folder, starts at the root or names a drive gives an
        // empty name.
        QTest::newRow("sube de carpeta") << "..\\..\\etc\\x" << "";
        QTest::newRow("absoluta") << "/etc/passwd" << "";
        QTest::newRow("unidad") << "C:\\Forms\\FactA" << "";
    }
    void formsIni()
    {
        QFETCH(QString, valor);
        QFETCH(QString, archivo);
        // Written in upper case and opened below through a lower-case path, so the ini file is
        // also found whatever its case.
        const QString ini = ruta(QStringLiteral("FORMS.INI"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The one value under test is put into four sections, one for each lookup function, and
        // the numbers passed below choose Frm2, Car1 and Eti3.
        f.write(ACp1252(QStringLiteral("[Formularios]\r\nFrm2=Hoja A4\r\n[Frm2]\r\nFactura A=%1\r\n"
                                       "[Cartas]\r\nCar1=%1\r\n[Etiquetas]\r\nEti3=%1\r\n[AFIPForms]\r\n"
                                       "AFIPCHKCAE=%1\r\n")
                                    .arg(valor)));
        f.close();
        NomArchFormsINI = ruta(QStringLiteral("forms.ini"));
        QString nombre;
        GetFormINI(2, QStringLiteral("Factura A"), nombre);
        QCOMPARE(nombre, archivo);
        GetCartaINI(1, nombre);
        QCOMPARE(nombre, archivo);
        GetEtiquetaINI(3, nombre);
        QCOMPARE(nombre, archivo);
        GetAFIPFormINI(QStringLiteral("AFIPCHKCAE"), nombre);
        QCOMPARE(nombre, archivo);
        // nombre still holds the previous result here; a missing key has to empty it and not leave
        // the old name standing.
        GetFormINI(2, QStringLiteral("Factura B"), nombre);
        QCOMPARE(nombre, QString());
        // Returns the paper type it was given and puts the name from the Formularios section into
        // nombre. Type 3 has no key there, so the name is emptied.
        QCOMPARE(GetNombreTipoPapelINI(m_dir.path(), nombre, 2), quint8(2));
        QCOMPARE(nombre, QStringLiteral("Hoja A4"));
        GetNombreTipoPapelINI(m_dir.path(), nombre, 3);
        QCOMPARE(nombre, QString());
        // The ini path is global, so it is set back for whatever runs next.
        NomArchFormsINI = QStringLiteral("Forms.ini");
    }
};

// These tests open no window, so an application without a graphical part is enough and no display
// is needed.
QTEST_GUILESS_MAIN(TstQmkForms)
#include "tst_qmkForms.moc"
