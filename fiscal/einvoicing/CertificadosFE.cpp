#include "CertificadosFE.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "RegistroEntidad.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString kPropietario = QStringLiteral("DtModWsFE");
const QByteArray kMarca = QByteArrayLiteral("NVGCM1:");
constexpr int kSal = 16, kNonce = 12, kTag = 16, kIteraciones = 200000;

QByteArray derivar(const QString& claveInstalacion, const QByteArray& sal)
{
    QByteArray clave(32, '\0');
    const QByteArray texto = claveInstalacion.toUtf8();
    if (PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
            int(sal.size()), kIteraciones, EVP_sha256(), int(clave.size()), reinterpret_cast<unsigned char*>(clave.data()))
        != 1)
        return {};
    return clave;
}

QByteArray leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString conExtensionKey(const QString& ruta)
{
    const QFileInfo fi(ruta);
    const QString base = fi.completeSuffix().isEmpty() ? ruta : ruta.left(ruta.size() - fi.suffix().size() - 1);
    return base + QStringLiteral(".Key");
}

} // namespace

void EstadoCertificadoFE::limpiar()
{
    // The key's bytes are overwritten before the memory goes back.
    clave.fill('\0');
    certificado.clear();
    clave.clear();
    origen.clear();
    test = false;
}

EstadoCertificadoFE& CertificadoFEActual()
{
    static EstadoCertificadoFE estado;
    return estado;
}

QByteArray CifrarClaveFE(const QByteArray& plano, const QString& claveInstalacion)
{
    QByteArray sal(kSal, '\0'), nonce(kNonce, '\0'), tag(kTag, '\0');
    if (claveInstalacion.isEmpty() || RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kSal) != 1
        || RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonce) != 1)
        return {};
    const QByteArray clave = derivar(claveInstalacion, sal);
    if (clave.isEmpty())
        return {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray cifrado(plano.size() + 16, '\0');
    int n = 0, fin = 0;
    auto u = [](QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); };
    auto c = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); };
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, c(clave), c(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), u(cifrado), &n, c(plano), int(plano.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), u(cifrado) + n, &fin) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, u(tag)) != 1)
        return {};
    cifrado.truncate(n + fin);
    return kMarca + (sal + nonce + tag + cifrado).toBase64();
}

bool DescifrarClaveFE(const QByteArray& guardado, const QString& claveInstalacion, QByteArray& plano)
{
    if (!guardado.startsWith(kMarca)) {
        plano = guardado;
        return true;
    }
    const QByteArray datos = QByteArray::fromBase64(guardado.mid(kMarca.size()));
    if (datos.size() < kSal + kNonce + kTag || claveInstalacion.isEmpty())
        return false;
    const QByteArray sal = datos.left(kSal);
    QByteArray nonce = datos.mid(kSal, kNonce);
    QByteArray tag = datos.mid(kSal + kNonce, kTag);
    const QByteArray cifrado = datos.mid(kSal + kNonce + kTag);
    const QByteArray clave = derivar(claveInstalacion, sal);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray salida(cifrado.size() + 16, '\0');
    int n = 0, fin = 0;
    auto u = [](QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); };
    auto c = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); };
    if (clave.isEmpty() || !ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, c(clave), c(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), u(salida), &n, c(cifrado), int(cifrado.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, u(tag)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), u(salida) + n, &fin) != 1)
        return false;
    salida.truncate(n + fin);
    plano = salida;
    return true;
}

bool GrabarCertificadoFE(int idPtoVta, QByteArray& crt, QByteArray& key)
{
    crt.clear();
    key.clear();
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCrts"));
    q.preparar(QStringLiteral("SELECT FileCRTBin, FileKEYBin FROM CrtsWSAFIP WHERE Id_PtoVta = ? AND Estado = 20"
                              " ORDER BY Id_CrtsWSAFIP DESC LIMIT 1;"));
    q.enlazar(0, idPtoVta);
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    crt = q.valor(0).toString().toLatin1();
    if (!DescifrarClaveFE(q.valor(1).toString().toLatin1(), ClaveInstalacionIni(), key)) {
        MsjError(QStringLiteral("La clave del certificado no se puede leer con la clave de esta instalación."));
        crt.clear();
        return false;
    }
    return true;
}

bool CargarCertificadoFE(int idPtoVta, const QString& crtFile)
{
    if (idPtoVta == 0 || crtFile.isEmpty() || !QFileInfo::exists(crtFile))
        return false;
    const QString keyFile = conExtensionKey(crtFile);
    if (!QFileInfo::exists(keyFile)) {
        MsjError(QStringLiteral("No se encuentra ") + keyFile);
        return false;
    }
    const QByteArray crt = leerArchivo(crtFile);
    QByteArray key = leerArchivo(keyFile);
    const QByteArray guardada = CifrarClaveFE(key, ClaveInstalacionIni());
    key.fill('\0');
    if (guardada.isEmpty()) {
        MsjError(QStringLiteral("No hay clave de instalación (ClaveCifrado) para proteger la clave del certificado."));
        return false;
    }
    return EjecutaSQLConValores(ConexionDtMod(),
        QStringLiteral("INSERT INTO CrtsWSAFIP (Id_Entidad, Id_PtoVta, FileCRTName, FileCRTBin, FileKEYBin)"
                       " VALUES (?, ?, ?, ?, ?)"),
        { GetIdEntidadActiva(), idPtoVta, QFileInfo(crtFile).fileName().left(200), QString::fromLatin1(crt),
            QString::fromLatin1(guardada) },
        kPropietario, QStringLiteral("MyQCrts"));
}

bool ChequearCertificadoFE(int idPtoVta)
{
    EstadoCertificadoFE& e = CertificadoFEActual();
    e.limpiar();
    if (idPtoVta == 0)
        return false;
    e.test = RegGetTestFE(idPtoVta);
    if (!GrabarCertificadoFE(idPtoVta, e.certificado, e.clave)) {
        MsjError(QStringLiteral("No se han establecido Certificados digtales de AFIP\npara el Punto De Venta"));
        return false;
    }
    if (!e.certificado.isEmpty() && !e.clave.isEmpty()) {
        e.origen = QStringLiteral("CrtsWSAFIP");
        return true;
    }
    // A row without its files: the installation's default certificate, read where it is.
    QString crt = LeerIniString(SeccionIni(), QStringLiteral("CrtDefault"));
    if (!crt.isEmpty() && !QFileInfo::exists(crt))
        crt = QCoreApplication::applicationDirPath() + QLatin1Char('/') + crt;
    const QString key = conExtensionKey(crt);
    if (crt.isEmpty() || !QFileInfo::exists(crt)) {
        MsjError(QStringLiteral("No se encuentra el Certificado CRT : ") + crt
            + QStringLiteral("\n          Comuníquese con el Depto.Técnico.        "));
        return false;
    }
    if (!QFileInfo::exists(key)) {
        MsjError(QStringLiteral("No se encuentra la clave del Certificado KEY : ") + key
            + QStringLiteral("\n           Comuníquese con el Depto.Técnico.        "));
        return false;
    }
    e.certificado = leerArchivo(crt);
    e.clave = leerArchivo(key);
    e.origen = crt;
    return !e.certificado.isEmpty() && !e.clave.isEmpty();
}
