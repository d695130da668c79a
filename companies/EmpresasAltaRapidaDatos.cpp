#include "EmpresasAltaRapidaDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FiltroSis.h"

namespace GanchosEmpresasAltaRapida {
std::function<bool(int, qint64, QString&)> getProxCodigoAutomatico;
std::function<bool(int, qint64)> incProxNroCodigo;
std::function<void()> abrirCodificacionABM;
std::function<void(const TREmpresa&)> pedirCuentaContableNuevaEmpresa;
std::function<bool(int, int, const QDateTime&)> actualizarPadronEmpresa;
} // namespace GanchosEmpresasAltaRapida

namespace {
const QString kPropietario = QStringLiteral("FrmEmpresasAltaRapida");
} // namespace

int ObjetoCodificacionClase(QChar clase)
{
    switch (clase.unicode()) {
    case 'C':
        return 10;
    case 'P':
        return 13;
    case 'V':
        return 12;
    case 'G':
        return 15;
    case 'K':
        return 16;
    default:
        return 0;
    }
}

TAltaEmpresa InsertaEmpresaAltaRapida(TREmpresa& e, int objeto)
{
    if (!DtModEmpresas || !HayConexionDtMod() || e.Codigo.trimmed().isEmpty())
        return TAltaEmpresa::Fallo;
    if (objeto != 0 && !GanchosEmpresasAltaRapida::incProxNroCodigo)
        return TAltaEmpresa::Fallo;
    TAltaEmpresa resultado = TAltaEmpresa::Fallo;
    TREmpresa nueva;
    const bool ok = EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        resultado = TAltaEmpresa::Fallo;
        nueva = e;
        // The counter first: its row is held from here to the commit, so a second workstation with
        // the same proposed code waits here and then finds the code taken.
        if (objeto != 0 && !GanchosEmpresasAltaRapida::incProxNroCodigo(objeto, 0))
            return false;
        // A locking read sees what others committed meanwhile, whatever this transaction read before.
        const QVariant existe = ValorSQL(ConexionDtMod(),
            QStringLiteral("SELECT COUNT(*) FROM Empresas WHERE (Codigo = ?)AND")
                + GetFiltroPtoVtaDenegados(0x33, QString()) + QStringLiteral(" LOCK IN SHARE MODE"),
            { e.Codigo.trimmed() }, kPropietario, QStringLiteral("MyQInt"));
        if (!existe.isValid())
            return false;
        if (existe.toInt() > 0) {
            resultado = TAltaEmpresa::CodigoExistente;
            return false;
        }
        if (!InsertaEmpresa(nueva))
            return false;
        resultado = TAltaEmpresa::Grabada;
        return true;
    });
    if (ok && resultado == TAltaEmpresa::Grabada) {
        e = nueva;
        return resultado;
    }
    return resultado == TAltaEmpresa::CodigoExistente ? resultado : TAltaEmpresa::Fallo;
}
