/*
 * Clears, tests and trims the records that pass between the layers, holds the session user and
 * maps document types to their letter. Clearing assigns a default-built value to a record or to
 * every slot of an array. The has-data tests join a few identifying fields into one text and look
 * for anything other than zeros; the array tests stop at the first slot that passes. Each trimming
 * overload pairs its record type with that type's length table, so a text missing from the table
 * keeps its full length.
 */
#include "Registros.h"

#include "qmkNumero.h"
#include "qmkString.h"

TRUsuario UsuarioActivo;

int GetIdUsuarioActivo()
{
    return UsuarioActivo.IdUsuario;
}

QString GetUsuarioActivo()
{
    return UsuarioActivo.Usuario;
}

void LimpiaRComprobante(TRComprobante& r)
{
    r = {};
}

void LimpiaAComprobantes(TARComprobante& a)
{
    // Every slot again equals a default-built record, which is what AgregaRegistro takes as free,
    // so the next record stored goes to index 0.
    a.fill({});
}

void LimpiaAComprobantesImpagos(TAComprobantesImpagos& a)
{
    a.fill({});
}

void LimpiaARCompIVA(TARCompIVA& a)
{
    a.fill({});
}

void LimpiaRCompDetalle(TRCompDetalle& r)
{
    r = {};
}

void LimpiaACompDetalle(TARCompDetalle& a)
{
    a.fill({});
}

void LimpiaRUsuario(TRUsuario& r)
{
    r = {};
}

void LimpiaREmpresa(TREmpresa& r)
{
    r = {};
}

void LimpiaRLugarEntrega(TRLugarEntrega& r)
{
    r = {};
}

void LimpiaRCheque(TRCheque& r)
{
    r = {};
}

void LimpiaRCCEmpre(TRCCEmpre& r)
{
    r = {};
}

namespace {

// Joining loses the field boundaries, which does not matter here: id 0, number "0000" and total
// "0" give "000000" and leave nothing, while a single space or minus sign counts as data.
bool QuedaAlgoSinCeros(const QString& unido)
{
    return !QuitarCaracter(QLatin1Char('0'), unido).isEmpty();
}

// A total that rounds to nothing writes as "0" whatever its sign, so -0.4 is no data either.
QString TotalSinDecimales(double total)
{
    const double redondeado = RedondearStr(0, total);
    // Negative zero also compares equal to 0, so its sign cannot reach the zero test.
    return redondeado == 0 ? QStringLiteral("0") : QString::number(redondeado, 'f', 0);
}

} // namespace

bool TieneDatosRComprobante(const TRComprobante& c)
{
    // Dates, balances and the other fields are not looked at, so a header holding only those reads
    // as empty.
    return QuedaAlgoSinCeros(QString::number(c.IdComprobante) + c.NroPtoVta + c.NroComprobante
        + c.CodigoEmpresa + c.NombreEmpresa + QString::number(c.TipoComprobante)
        + QString::number(c.IdEmpresa) + TotalSinDecimales(c.Total));
}

bool TieneDatosAComprobantesImpagos(const TAComprobantesImpagos& a)
{
    for (const TRComprobanteImpago& i : a) {
        // Only the header inside each slot decides; an amount to apply without one does not count.
        if (TieneDatosRComprobante(i.C))
            return true;
    }
    return false;
}

bool TieneDatosRCompDetalle(const TRCompDetalle& d)
{
    return QuedaAlgoSinCeros(QString::number(d.IdComprobante) + QString::number(d.TipoComprobante)
        + QString::number(d.IdEmpresa) + d.DescripcionArticulo);
}

bool TieneDatosACompDetalle(const TARCompDetalle& a)
{
    for (const TRCompDetalle& d : a) {
        if (TieneDatosRCompDetalle(d))
            return true;
    }
    return false;
}

void CortaTextos(TRComprobante& r)
{
    Cortar(r, kTextosRComprobante);
}

void CortaTextos(TROtrosTributos& r)
{
    Cortar(r, kTextosROtrosTributos);
}

void CortaTextos(TRCompDetalle& r)
{
    Cortar(r, kTextosRCompDetalle);
}

void CortaTextos(TRUsuario& r)
{
    Cortar(r, kTextosRUsuario);
}

void CortaTextos(TRFtp& r)
{
    Cortar(r, kTextosRFtp);
}

void CortaTextos(TREmpresa& r)
{
    Cortar(r, kTextosREmpresa);
}

void CortaTextos(TRLugarEntrega& r)
{
    Cortar(r, kTextosRLugarEntrega);
}

void CortaTextos(TRCheque& r)
{
    Cortar(r, kTextosRCheque);
}

void CortaTextos(TRCCEmpre& r)
{
    Cortar(r, kTextosRCCEmpre);
}

QChar LetraDeComprobante(quint8 tipo, QChar porDefecto)
{
    switch (tipo) {
    case 12:
    case 15:
    case 18:
    case 24:
    case 201:
    case 202:
    case 203:
        return QLatin1Char('A');
    case 13:
    case 16:
    case 19:
    case 29:
    case 206:
    case 207:
    case 208:
        return QLatin1Char('B');
    case 14:
    case 17:
    case 20:
    case 30:
    case 211:
    case 212:
    case 213:
        return QLatin1Char('C');
    case 44:
    case 45:
    case 46:
    case 48:
        return QLatin1Char('E');
    case 90:
        return QLatin1Char('X');
    case 123:
    case 124:
    case 125:
        return QLatin1Char('M');
    // Type 21, for example, is not listed and returns porDefecto unchanged.
    default:
        return porDefecto;
    }
}

void CortaTextos(TRFormaPago& r)
{
    Cortar(r, kTextosRFormaPago);
}
