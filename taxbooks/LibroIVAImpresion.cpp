#include "LibroIVAImpresion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "SeleccionLibroIVA.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace {

const QString kPropietario = QStringLiteral("FrmLibroIVARpt");

// Ticket, invoice B, invoice C and fiscal invoice B.
bool tipoAgrupable(int tipo)
{
    return tipo == 2 || tipo == 13 || tipo == 14 || tipo == 87;
}

constexpr int kAnulado = 3;

// Left-filled with zeros to the width; a longer text is kept whole.
QString ceros(const QString& texto, int ancho)
{
    return texto.rightJustified(ancho, u'0');
}
constexpr int kConsumidorFinal = 1;

// The sums each summary has, after "Ttl".
const QStringList kSumasCondIVA = { QStringLiteral("SubTotal"), QStringLiteral("IVA"), QStringLiteral("IVA0"),
    QStringLiteral("IVA105"), QStringLiteral("IVA21"), QStringLiteral("IVA27"), QStringLiteral("GrabadoIVA0"),
    QStringLiteral("GrabadoIVA105"), QStringLiteral("GrabadoIVA21"), QStringLiteral("GrabadoIVA27"),
    QStringLiteral("Total"), QStringLiteral("Saldo"), QStringLiteral("ImporteComisionVendedor"),
    QStringLiteral("NetoGravado"), QStringLiteral("NetoNoGravado"), QStringLiteral("ImpRetPercImpInternos"),
    QStringLiteral("ImpRetPercunitaria"), QStringLiteral("ImpRetPercIngBrutos"), QStringLiteral("ImpRetPercGanancias"),
    QStringLiteral("ImpRetPercIVA") };
const QStringList kSumasProvincia = { QStringLiteral("SubTotal"), QStringLiteral("IVA"), QStringLiteral("Total"),
    QStringLiteral("Saldo"), QStringLiteral("ImporteComisionVendedor"), QStringLiteral("NetoGravado"),
    QStringLiteral("NetoNoGravado"), QStringLiteral("ImpRetPercIVA"), QStringLiteral("ImpRetPercIngBrutos"),
    QStringLiteral("ImpRetPercGanancias"), QStringLiteral("ImpRetPercunitaria") };

// Both summaries come from one pass over the book's table: its sums by VAT condition and province
// together, kept in a small table that each summary sums again by its own key. Sums of exact
// decimals, so the same as summing the book's rows; the table goes when TmpCompLIVA is built again.
bool sumasResumen()
{
    QStringList sumas = kSumasCondIVA;
    for (const QString& s : kSumasProvincia)
        if (!sumas.contains(s))
            sumas << s;
    QStringList columnas;
    for (const QString& s : std::as_const(sumas))
        columnas << QStringLiteral("SUM(F.%1) AS %1").arg(s);
    const QString alcance = GetFiltroSis(0x60, QStringLiteral("F."));
    return EjecutaSQL(kPropietario, QStringLiteral("MyQLIVAResumen"),
        QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS TmpResumenLIVA ENGINE=InnoDB\n"
                       "SELECT F.CodCondIva, F.CodigoProvincia, %1 FROM TmpCompLIVA AS F %2\n"
                       "GROUP BY F.CodCondIva, F.CodigoProvincia")
            .arg(columnas.join(QStringLiteral(", ")),
                alcance.isEmpty() ? QString() : QStringLiteral("WHERE ") + alcance));
}

QList<TResumenLIVA> resumen(const QString& clave, const QString& nombre, const QStringList& sumas)
{
    QList<TResumenLIVA> r;
    if (!sumasResumen())
        return r;
    QStringList columnas;
    for (const QString& s : sumas)
        columnas << QStringLiteral("SUM(F.%1) AS Ttl%1").arg(s);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQLIVAResumen"));
    if (!q.ejecutar(
            QStringLiteral("SELECT %1 AS Nombre, %2 FROM TmpResumenLIVA AS F GROUP BY F.%3 ORDER BY F.%3")
                .arg(nombre, columnas.join(QStringLiteral(", ")), clave)))
        return r;
    while (q.siguiente()) {
        TResumenLIVA l;
        l.Nombre = q.valor(0).toString();
        for (int i = 0; i < sumas.size(); ++i)
            l.Sumas.insert(sumas[i], q.valor(i + 1).toDouble());
        r << l;
    }
    return r;
}

} // namespace

bool AbreGrupoLIVA(const TDocumentoGrupoLIVA& d)
{
    return d.Estado != kAnulado && tipoAgrupable(d.Tipo) && d.Cuit.trimmed().isEmpty() && d.CondIva == kConsumidorFinal
        && d.Total <= 1000;
}

bool SigueGrupoLIVA(const TDocumentoGrupoLIVA& a, const TDocumentoGrupoLIVA& s)
{
    return a.Estado != kAnulado && s.Estado != kAnulado && tipoAgrupable(a.Tipo) && a.Tipo == s.Tipo
        && a.CondIva == s.CondIva && a.PtoVta == s.PtoVta && a.Fecha == s.Fecha && s.Numero == a.Numero + 1;
}

bool LeerLineasLibroIVA(const TFormatoLIVA& formato, bool agrupar, QList<TLineaLIVA>& lineas)
{
    lineas.clear();
    // Only the columns the format shows are read, and the document's own data where runs are folded.
    const QStringList tabla = ColumnasTmpCompLIVA();
    QStringList columnas { QStringLiteral("T.Id_Comprobante"), QStringLiteral("T.Estado") };
    for (const TColumnaLIVA& col : formato.Columnas) {
        const QString campo = col.Campo.trimmed();
        const int i = int(tabla.indexOf(QRegularExpression(
            QStringLiteral("^%1$").arg(QRegularExpression::escape(campo)), QRegularExpression::CaseInsensitiveOption)));
        if (!col.Titulo.isEmpty() && i >= 0)
            columnas << QStringLiteral("T.`%1`").arg(tabla[i]);
    }
    columnas.removeDuplicates();
    ConsultaSQL q(kPropietario, QStringLiteral("MyQLIVA"));
    const bool ok = agrupar
        ? q.ejecutar(QStringLiteral("SELECT %1, D.TipoComprobante AS G_Tipo, D.Estado AS G_Estado, "
                                    "D.CodCondIva AS G_CondIva, D.NroCUIT AS G_Cuit, D.Total AS G_Total, "
                                    "D.NroPtoVta AS G_PtoVta, D.Fecha AS G_Fecha, D.NroComprobante AS G_Numero "
                                    "FROM TmpCompLIVA AS T LEFT JOIN Facturas AS D ON D.Id_Comprobante = T.Id_Comprobante "
                                    "ORDER BY T.Orden")
                         .arg(columnas.join(QStringLiteral(", "))))
        : q.ejecutar(QStringLiteral("SELECT %1 FROM TmpCompLIVA AS T ORDER BY T.Orden").arg(columnas.join(QStringLiteral(", "))));
    if (!ok)
        return false;
    const QSqlRecord r = q.registro();
    std::array<int, kColumnasLibroIVA> campo {};
    for (int c = 0; c < kColumnasLibroIVA; ++c) {
        const TColumnaLIVA& col = formato.Columnas[c];
        campo[c] = col.Titulo.isEmpty() || col.Campo.trimmed().isEmpty() ? -1 : r.indexOf(col.Campo.trimmed());
    }
    int leidas = 0; // columns a line keeps a value for
    for (int c = 0; c < kColumnasLibroIVA; ++c)
        if (campo[c] >= 0)
            leidas = c + 1;
    const int iId = r.indexOf(QStringLiteral("Id_Comprobante"));
    const int iEstado = r.indexOf(QStringLiteral("Estado"));
    const int g = r.indexOf(QStringLiteral("G_Tipo"));

    // The lines are read straight into the result and the runs folded there afterwards; the
    // document's own data, which only the folding needs, stays in a list of its own.
    QList<TDocumentoGrupoLIVA> docs;
    const int cantidad = q.query().size();
    if (cantidad > 0) {
        lineas.reserve(cantidad);
        if (g >= 0)
            docs.reserve(cantidad);
    }
    qint64 idAnterior = 0;
    while (q.siguiente()) {
        const qint64 id = q.valor(iId).toLongLong();
        if (id == idAnterior)
            continue; // the same document twice in a row prints once
        idAnterior = id;
        TLineaLIVA& l = lineas.emplace_back();
        l.IdComprobante = id;
        l.Anulado = q.valor(iEstado).toInt() == kAnulado;
        l.Valores.resize(leidas);
        // Each value converted once: the driver builds it anew on every call.
        for (int c = 0; c < leidas; ++c)
            if (campo[c] >= 0)
                l.Valores[c] = q.valor(campo[c]);
        if (g < 0)
            continue;
        TDocumentoGrupoLIVA& d = docs.emplace_back();
        d.Tipo = q.valor(g).toInt();
        // A document of another kind neither opens nor continues a run: the rest is not read.
        if (!tipoAgrupable(d.Tipo))
            continue;
        d.Estado = q.valor(g + 1).toInt();
        d.CondIva = q.valor(g + 2).toInt();
        d.Cuit = q.valor(g + 3).toString();
        d.Total = q.valor(g + 4).toDouble();
        d.PtoVta = q.valor(g + 5).toString();
        d.Fecha = q.valor(g + 6).toDate();
        d.Numero = q.valor(g + 7).toLongLong();
    }

    // The columns a grouped line rewrites.
    int colNro = -1;
    int colHasta = -1;
    int colNombre = -1;
    for (int c = 0; c < kColumnasLibroIVA; ++c) {
        const QString nombre = formato.Columnas[c].Campo.trimmed();
        if (campo[c] < 0)
            continue;
        if (nombre.compare(QStringLiteral("NroComprobante"), Qt::CaseInsensitive) == 0)
            colNro = c;
        else if (nombre.compare(QStringLiteral("NroCompHasta"), Qt::CaseInsensitive) == 0)
            colHasta = c;
        else if (nombre.compare(QStringLiteral("NombreEmpresa"), Qt::CaseInsensitive) == 0)
            colNombre = c;
    }

    if (!agrupar || docs.size() != lineas.size())
        return true;
    // Each run is written over the first place it held; w never passes i.
    qsizetype w = 0;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        qsizetype ultima = i;
        if (i + 1 < lineas.size() && AbreGrupoLIVA(docs[i])) {
            while (ultima + 1 < lineas.size() && SigueGrupoLIVA(docs[ultima], docs[ultima + 1]))
                ++ultima;
        }
        if (ultima == i) {
            if (w != i)
                lineas[w] = std::move(lineas[i]);
            ++w;
            continue;
        }
        // The run prints on its last member's line, with the first number, the last one as "to",
        // no company name and the run's sums.
        TLineaLIVA l = std::move(lineas[ultima]);
        l.Documentos = int(ultima - i + 1);
        std::array<double, kColumnasLibroIVA> totales {};
        for (qsizetype k = i; k <= ultima; ++k) {
            const TLineaLIVA& t = k == ultima ? l : lineas[k];
            for (int c = 0; c < leidas; ++c)
                if (formato.Columnas[c].Totaliza && campo[c] >= 0)
                    totales[c] += t.Total(c);
        }
        for (int c = 0; c < leidas; ++c)
            if (formato.Columnas[c].Totaliza && campo[c] >= 0)
                l.Valores[c] = totales[c];
        if (colNro >= 0)
            l.Valores[colNro] = ceros(docs[i].PtoVta, 4) + u'-' + ceros(QString::number(docs[i].Numero), 8);
        if (colHasta >= 0)
            l.Valores[colHasta] = ceros(QString::number(docs[ultima].Numero), 8);
        if (colNombre >= 0)
            l.Valores[colNombre] = QString();
        lineas[w++] = std::move(l);
        i = ultima;
    }
    lineas.resize(w);
    return true;
}

TTitulosLIVA TitulosLibroIVA(const TFormatoLIVA& formato, TClaseLIva clase, const QDate& desde, const QDate& hasta,
    const QDate& listado, const QString& provincia, bool consecutiva, int proximaPagina)
{
    TTitulosLIVA t;
    t.TituloRpt = TituloLibroIVA(formato.Titulo, desde, hasta, clase, provincia);
    t.Fecha = listado.toString(QStringLiteral("dd-MM-yyyy"));
    t.NumeracionConsecutiva = consecutiva;
    t.NroPagOriginal = consecutiva && proximaPagina > 0 ? proximaPagina : 1;
    t.NroPagina = t.NroPagOriginal;
    if (!DtMod)
        return t;
    t.NombreEmpresa = DtMod->EntidadTexto(QStringLiteral("RazonSocial"));
    t.Titulo1 = DtMod->SucursalTexto(QStringLiteral("Titulo1"));
    t.Titulo2 = DtMod->SucursalTexto(QStringLiteral("Titulo2"));
    t.Titulo3 = DtMod->SucursalTexto(QStringLiteral("Titulo3"));
    const QString nombreProvincia
        = ValorSQL(QStringLiteral("SELECT zttables.GetNombreProvincia(%1)").arg(DtMod->SucursalInt(QStringLiteral("CodigoProvincia"))),
            kPropietario, QStringLiteral("MyQProvincia"))
              .toString();
    t.Domicilio = ArmarDomicilio(DtMod->SucursalTexto(QStringLiteral("Direccion")),
        DtMod->SucursalTexto(QStringLiteral("Localidad")), nombreProvincia,
        QString(), DtMod->SucursalTexto(QStringLiteral("CodPostal")));
    return t;
}

QList<TResumenLIVA> ResumenCondIVALibroIVA()
{
    return resumen(QStringLiteral("CodCondIva"), QStringLiteral("zttables.GetNomCondIVAQel(F.CodCondIva)"), kSumasCondIVA);
}

QList<TResumenLIVA> ResumenProvinciasLibroIVA()
{
    return resumen(QStringLiteral("CodigoProvincia"), QStringLiteral("zttables.GetNombreProvincia(F.CodigoProvincia)"),
        kSumasProvincia);
}
