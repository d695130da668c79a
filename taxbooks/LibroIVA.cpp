/*
 * Keeps the catalogue of VAT book fields in memory, and stores the firm's column formats and own
 * codes in the database. A format is one wide row of LibroIvaFormatos with six database columns
 * for each of its 32 printed columns; reading and writing build those names with the same helper,
 * so they agree. The three kinds of own codes share one set of functions, and a small descriptor
 * supplies the table and column names. For these the order is to seed the company's rows, read
 * them, and write them back by the ids that were read.
 */
#include "LibroIVA.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "qmkMensajes.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QString kPropietario = QStringLiteral("FrmLibroIVA");

// Makes an entry that is neither an amount, nor bold, nor totalled. The text is decoded as UTF-8
// because some screen names carry accents or the degree sign.
TCampoLibroIVA c(const char* pantalla, const char* campo, quint8 largo)
{
    return { QString::fromUtf8(pantalla), QString::fromUtf8(campo), largo, false, 0, false };
}
// Amounts of width 10 carrying totals.
TCampoLibroIVA imp(const char* pantalla, const char* campo)
{
    return { QString::fromUtf8(pantalla), QString::fromUtf8(campo), 10, false, 1, true };
}
// Dates carry the kind 3, so a test for an amount must compare with 1: a plain non-zero test, or a
// conversion to bool, would take dates for amounts.
TCampoLibroIVA fecha(const char* pantalla, const char* campo)
{
    return { QString::fromUtf8(pantalla), QString::fromUtf8(campo), 8, false, 3, false };
}

// Builds the catalogue in its fixed order: 34 entries in the first list, 26 perceptions and 28 at
// the end, 88 in all. Entries are known by their position, so one inserted in the middle renumbers
// those after it.
QList<TCampoLibroIVA> armarCatalogo()
{
    QList<TCampoLibroIVA> l = { c("Tipo Comprobante", "TipoComprobante", 14), c("Tipo Comp.Abrev", "TipoAbrevComprobante", 5),
        c("Tipo Comp.Personalizado", "TipoCustom", 10), c("Nro.Comprobante", "NroComprobante", 13),
        fecha("Fecha Comprobante", "Fecha"), c("Codigo Vendedor", "CodigoVendedor", 10),
        c("Estado Comprobante", "EstadoNombre", 12), c("Codigo Empresa", "CodigoEmpresa", 10),
        c("Nombre Empresa", "NombreEmpresa", 40), c("N°CUIT", "NroCUIT", 13), c("Condicion IVA", "CondIVA", 8),
        // The row table carries the firm's own code of the VAT condition; the twelfth entry offers it,
        // named after the other own-code entries, instead of repeating the eleventh.
        c("Condicion IVA Personalizado", "CondIVACustom", 8), c("Codigo Actividad", "CodActividad", 10),
        c("Cuenta Contable", "CuentaContable", 60), fecha("Fecha Pago", "FechaPago"),
        fecha("Fecha Libro IVA", "FechaLibroIVA"), imp("SubTotal", "SubTotal"), imp("Importe IVA", "IVA"),
        imp("Importe IVA Exento", "IVAExento"), imp("Importe IVA 0%", "IVA0"), imp("Importe IVA 2.5%", "IVA025"),
        imp("Importe IVA 10.5%", "IVA105"), imp("Importe IVA 21%", "IVA21"), imp("Importe IVA 27%", "IVA27"),
        imp("Importe IVA 5%", "IVA5"), imp("Grabado IVA Exento", "GrabadoIVAExento"),
        imp("Grabado IVA %0", "GrabadoIVA0"), imp("Grabado IVA %2.5", "GrabadoIVA025"),
        imp("Grabado IVA %10.5", "GrabadoIVA105"), imp("Grabado IVA %21", "GrabadoIVA21"),
        imp("Grabado IVA %27", "GrabadoIVA27"), imp("Grabado IVA %5", "GrabadoIVA5"),
        imp("Monotributo", "Monotributo"), imp("Exportación", "Exportacion") };
    // Entries 35 to 60 show the field's own name on the screen too: 24 by province and two for
    // other concepts.
    for (const char* p : { "PercIBBCaba", "PercIBBBsAs", "PercIBBCatamarca", "PercIBBCordoba", "PercIBBCorrientes",
             "PercIBBChaco", "PercIBBChubut", "PercIBBEntreRios", "PercIBBFormosa", "PercIBBJujuy", "PercIBBLaPampa",
             "PercIBBLaRioja", "PercIBBMendoza", "PercIBBMisiones", "PercIBBNeuquen", "PercIBBRioNegro",
             "PercIBBSalta", "PercIBBSanJuan", "PercIBBSanLuis", "PercIBBSantaCruz", "PercIBBSantaFe",
             "PercIBBSantiagoDelEstero", "PercIBBTierraDelFuego", "PercIBBTucuman", "PercConceptoNoGravados",
             "PercOtrasPercepciones" })
        l << imp(p, p);
    // Two entries depart from the helper's defaults: Total is the only bold one, and Saldo the
    // only amount that is not totalled.
    TCampoLibroIVA total = imp("Total", "Total");
    total.Negrita = true;
    TCampoLibroIVA saldo = imp("Saldo", "Saldo");
    saldo.Totaliza = false;
    l << total << saldo << imp("Comisión", "ImporteComisionVendedor") << c("Usuario", "Usuario", 20)
      << fecha("Vence", "Vence") << imp("Neto Gravado", "NetoGravado") << imp("Neto No Gravado", "NetoNoGravado")
      << c("PorNroComprobante", "PorNroComprobante", 10) << c("Codigo Provincia", "CodigoProvincia", 3)
      << c("Codigo Emisor", "CodigoEmisor", 10) << c("Sucursal", "NroPtoVta", 4)
      << c("Nro.Modificación", "NroModificacion", 1) << imp("ImpLaudo", "ImpLaudo") << c("Divisa", "Divisa", 1)
      << c("Codigo Garante", "CodigoGarante", 10) << imp("Ret/Perc.Ing.Brut.", "ImpRetPercIngBrutos")
      << imp("Impuestos Internos", "ImpRetPercImpInternos") << imp("Ret/Perc.Unitaria", "ImpRetPercunitaria")
      << imp("Ret/Perc.Ganancias", "ImpRetPercGanancias") << imp("Ret/Perc.IVA ", "ImpRetPercIVA")
      << c("Dirección Empresa", "DireccionEmpresa", 40) << c("Localidad Empresa", "LocalidadEmpresa", 20)
      << c("Provincia Empresa", "ProvinciaEmpresa", 20) << c("T.Doc.Empresa Personalizado", "TDocEmpresaCustom", 8)
      << c("Categoria Empresa", "CatEmpresa", 20) << c("Hasta Compro Nro.", "NroCompHasta", 8)
      << fecha("Hora", "Hora") << c("Ret.Ganancias", "Falta Definir .....", 0);
    return l;
}

// Gives the database name of one property of a printed column: col(3, "Ancho") is "Col3_Ancho".
// Here n counts from 1, while the Columnas array counts from 0.
QString col(int n, const char* sufijo)
{
    return QStringLiteral("Col%1_%2").arg(n).arg(QLatin1String(sufijo));
}

// Table and column names cannot be bound as values in SQL, so they are pasted into the statements.
// They come from the literals in tablaDe and not from typed text.
struct TTablaCodigos {
    const char* tabla;
    const char* clave;
    const char* codSistema;
    const char* codPropio;
};

// TiposDocumento leaves the switch and takes the last return, which also gives the function an
// answer on every path.
TTablaCodigos tablaDe(TCodigosPropios t)
{
    switch (t) {
    case TCodigosPropios::Comprobantes:
        return { "LibroIvaCodCompsCustom", "Id_LibroIvaCodCompCustom", "TipoSistema", "CodCustom" };
    case TCodigosPropios::CondicionesIVA:
        return { "LibroIvaCodCondIVACustom", "Id_LibroIvaCodCondIVACustom", "CodCondIVASistema", "CodCondIVACustom" };
    case TCodigosPropios::TiposDocumento:
        break;
    }
    return { "LibroIvaTipoDocCustom", "Id_LibroIvaTipoDocCustom", "CodTDocSistema", "CodTDocCustom" };
}

// The defaults of the document types: sales, then purchases.
const QList<std::pair<int, const char*>>& codigosComprobantes()
{
    // The first 15 pairs are sales and the other 15 purchases. The same code serves both sides, as
    // types 12 and 26 both get "FCA", so a code alone does not identify a document type.
    static const QList<std::pair<int, const char*>> l = { { 12, "FCA" }, { 13, "FCB" }, { 14, "FCC" },
        { 44, "FCE" }, { 123, "FCM" }, { 15, "NDA" }, { 16, "NDB" }, { 17, "NDC" }, { 45, "NDE" }, { 124, "NDM" },
        { 18, "NCA" }, { 19, "NCB" }, { 20, "NCC" }, { 46, "NCE" }, { 125, "NCM" }, { 26, "FCA" }, { 27, "FCB" },
        { 28, "FCC" }, { 47, "FCE" }, { 117, "FCM" }, { 31, "NDA" }, { 32, "NDB" }, { 33, "NDC" }, { 49, "NDE" },
        { 118, "NDM" }, { 34, "NCA" }, { 35, "NCB" }, { 36, "NCC" }, { 50, "NCE" }, { 119, "NCM" } };
    return l;
}

} // namespace

// Clears the whole array, slot 0 included, so that a record can be used again for another run of
// totals.
void InicTotalesLIVA(TTotalesLIVA& totales)
{
    totales.CantComprobantes = 0;
    totales.ImportesTotales.fill(0);
}

// The list is built on the first call and kept, so later calls give the same reference; entry n is
// at index n - 1.
const QList<TCampoLibroIVA>& CamposLibroIVA()
{
    static const QList<TCampoLibroIVA> l = armarCatalogo();
    return l;
}

// Answers an empty list both when no format is stored and when the query failed.
QList<TFormatoLIVALista> ListaFormatosLIVA()
{
    QList<TFormatoLIVALista> l;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQFormatos"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_LibroIVAFormato, NombreFormato FROM LibroIvaFormatos "
                                   "ORDER BY NombreFormato")))
        return l;
    while (q.siguiente())
        l << TFormatoLIVALista { q.valor(0).toLongLong(), q.valor(1).toString() };
    return l;
}

// False means either a failed query or no format with that id. In both cases f is left as the
// caller had it, since it is written only after the row has been found.
bool LeerFormatoLIVA(qint64 id, TFormatoLIVA& f)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQFormato"));
    if (!q.preparar(QStringLiteral("SELECT * FROM LibroIvaFormatos WHERE (Id_LibroIVAFormato = ?)")))
        return false;
    q.enlazar(0, id);
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    // Starting again from the defaults keeps nothing of a format that f held before.
    f = TFormatoLIVA();
    f.Id = id;
    f.NombreFormato = q.valor(QStringLiteral("NombreFormato")).toString();
    f.Titulo = q.valor(QStringLiteral("Titulo")).toString();
    f.Apaisado = q.valor(QStringLiteral("Apaisado")).toBool();
    f.AnteponerLetraCompANro = q.valor(QStringLiteral("AnteponerLetraCompANro")).toBool();
    for (int n = 1; n <= kColumnasLibroIVA; ++n) {
        TColumnaLIVA& c = f.Columnas[n - 1];
        c.Titulo = q.valor(col(n, "Titulo")).toString();
        c.Campo = q.valor(col(n, "Campo")).toString();
        c.Ancho = q.valor(col(n, "Ancho")).toInt();
        c.Negrita = q.valor(col(n, "Negrita")).toBool();
        c.EsImporte = q.valor(col(n, "EsImporte")).toBool();
        c.Totaliza = q.valor(col(n, "Totaliza")).toBool();
    }
    return true;
}

// Checks the name, builds the column names and their values side by side, and then inserts or
// updates with them. Texts are cut to their stored lengths only in the values sent, so f keeps the
// longer text until it is read again. The search for a repeated name is made only for a new
// format.
TGrabacionFormato GrabarFormatoLIVA(TFormatoLIVA& f, bool nuevo)
{
    // A name of blanks alone counts as empty, though the name is stored with whatever blanks
    // surround it.
    if (f.NombreFormato.trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe asignar un Nombre al Formato."));
        return TGrabacionFormato::NombreVacio;
    }
    if (nuevo) {
        bool ok = true;
        // The name is looked up as it will be stored, cut to 40 characters. A name of 45
        // characters compared whole would not match the stored one that has the same first 40, and
        // the two would end up equal in the table.
        const QVariant existe = ValorSQL(ConexionDtMod(),
            QStringLiteral("SELECT Id_LibroIVAFormato FROM LibroIvaFormatos WHERE (UPPER(NombreFormato) = UPPER(?))"),
            { f.NombreFormato.left(40) }, kPropietario, QStringLiteral("MyQFormato"), &ok);
        // This has to come before the look at existe: a failed query must not pass for a free
        // name.
        if (!ok)
            return TGrabacionFormato::Fallo;
        if (existe.isValid()) {
            MsjError(QStringLiteral("Ya Existe un Formato con ese Nombre."));
            return TGrabacionFormato::NombreRepetido;
        }
    }
    // The two lists must grow in the same order, because the values are bound by position. They
    // end with 196 items each: 4 of the format and 6 for each of the 32 columns.
    QStringList columnas = { QStringLiteral("NombreFormato"), QStringLiteral("Titulo"), QStringLiteral("Apaisado"),
        QStringLiteral("AnteponerLetraCompANro") };
    QVariantList valores = { f.NombreFormato.left(40), f.Titulo.left(100), f.Apaisado, f.AnteponerLetraCompANro };
    for (int n = 1; n <= kColumnasLibroIVA; ++n) {
        const TColumnaLIVA& c = f.Columnas[n - 1];
        columnas << col(n, "Titulo") << col(n, "Campo") << col(n, "Ancho") << col(n, "Negrita") << col(n, "EsImporte")
                 << col(n, "Totaliza");
        // The width is held between 0 and 127, so 200 is stored as 127 and -5 as 0.
        valores << c.Titulo.left(30) << c.Campo.left(30) << qBound(0, c.Ancho, 127) << c.Negrita << c.EsImporte
                << c.Totaliza;
    }
    QString sql;
    // INSERT needs one marker per column, 196 in all. UPDATE has the same 196 assignments plus the
    // id.
    if (nuevo) {
        sql = QStringLiteral("INSERT INTO LibroIvaFormatos (") + columnas.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))
            + u')';
    } else {
        QStringList asignaciones;
        for (const QString& c : std::as_const(columnas))
            asignaciones << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE LibroIvaFormatos SET ") + asignaciones.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE (Id_LibroIVAFormato = ?)");
        // The id goes last because its marker, in the WHERE, comes after all the assignments.
        valores << f.Id;
    }
    ConsultaSQL q(kPropietario, QStringLiteral("MyQFormato"));
    if (!q.preparar(sql))
        return TGrabacionFormato::Fallo;
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    if (!q.ejecutarPreparada())
        return TGrabacionFormato::Fallo;
    // The database gives the id during the insert; with it in f, the caller can save the same
    // format again as an existing one.
    if (nuevo)
        f.Id = q.idInsertado();
    return TGrabacionFormato::Grabado;
}

bool BorrarFormatoLIVA(qint64 id)
{
    return EjecutaSQLConValores(ConexionDtMod(),
        QStringLiteral("DELETE FROM LibroIvaFormatos WHERE (Id_LibroIVAFormato = ?)"), { id }, kPropietario,
        QStringLiteral("MyQFormatos"));
}

// All steps run inside one transaction, and a false from any of them is passed on as the failure
// of the whole. Success means that the company has rows, whether they were added now or were
// already there.
bool SembrarCodigosPropios(TCodigosPropios tabla, qint64 idEntidad)
{
    const TTablaCodigos t = tablaDe(tabla);
    const QString nombre = QLatin1String(t.tabla);
    QSqlDatabase db = ConexionDtMod();
    return EjecutaTransaccion(db, kPropietario, [&] {
        // The company's row of the lock table, made when missing, taken and written: a second
        // workstation waits here and then finds the rows the first one inserted.
        if (!EjecutaSQLConValores(db,
                QStringLiteral("INSERT IGNORE INTO LibroIvaBloqueos (Id_Entidad, Tabla, Usos) VALUES (?, ?, 0)"),
                { idEntidad, nombre }, kPropietario, QStringLiteral("MyQBloqueo")))
            return false;
        // FOR UPDATE holds the row until the transaction ends. The insert before it makes sure
        // there is a row to hold; without one there would be nothing to wait on. The row is per
        // company and table, so each kind of code has its own.
        if (!ValorSQL(db, QStringLiteral("SELECT Usos FROM LibroIvaBloqueos WHERE (Id_Entidad = ?)AND(Tabla = ?) FOR UPDATE"),
                { idEntidad, nombre }, kPropietario, QStringLiteral("MyQBloqueo"))
                 .isValid())
            return false;
        if (!EjecutaSQLConValores(db,
                QStringLiteral("UPDATE LibroIvaBloqueos SET Usos = Usos + 1 WHERE (Id_Entidad = ?)AND(Tabla = ?)"),
                { idEntidad, nombre }, kPropietario, QStringLiteral("MyQBloqueo")))
            return false;
        // The count must come after the lock. Taken before it, two workstations could both read 0
        // and both insert the defaults.
        const QVariant hay = ValorSQL(db,
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (Id_Entidad = ?)").arg(nombre), { idEntidad }, kPropietario,
            QStringLiteral("MyQInt"));
        if (!hay.isValid())
            return false;
        // A single row is enough to skip the seeding, so a company that has only some of the
        // defaults does not get the rest.
        if (hay.toLongLong() > 0)
            return true;
        // Both forms of insert below continue this beginning, so each must supply three values in
        // this order: company, system code, own code.
        const QString insertar = QStringLiteral("INSERT INTO %1 (Id_Entidad, %2, %3) ")
                                     .arg(nombre, QLatin1String(t.codSistema), QLatin1String(t.codPropio));
        // Document types are the only kind seeded with codes already filled in, one insert for
        // each of the 30 pairs.
        if (tabla == TCodigosPropios::Comprobantes) {
            for (const auto& [tipo, codigo] : codigosComprobantes())
                if (!EjecutaSQLConValores(db, insertar + QStringLiteral("VALUES (?, ?, ?)"),
                        { idEntidad, tipo, QString::fromLatin1(codigo) }, kPropietario, QStringLiteral("MyQSeed")))
                    return false;
            return true;
        }
        // The other two kinds copy the active system codes with a blank own code for the firm to
        // fill in. The marker in the select list is the company id, repeated on every copied row.
        // A system code added later does not reach a company that already has rows.
        const QString origen = tabla == TCodigosPropios::CondicionesIVA
            ? QStringLiteral("SELECT ?, Tipo, '' FROM zttables.CondicionesIVAQel WHERE Activo ORDER BY Tipo")
            : QStringLiteral("SELECT ?, Codigo, '' FROM zttables.TipoDocumentos WHERE Activo ORDER BY Codigo");
        return EjecutaSQLConValores(db, insertar + origen, { idEntidad }, kPropietario, QStringLiteral("MyQSeed"));
    });
}

// Reads the company's rows of one kind with the system's name beside each code. The list is empty
// when there are no rows and also when the query fails.
QList<TCodigoPropio> LeerCodigosPropios(TCodigosPropios tabla, qint64 idEntidad)
{
    const TTablaCodigos t = tablaDe(tabla);
    // The marker %1 here is filled with the system code's column before the text goes into the
    // larger statement, giving for instance GetNombreComprobante(T.TipoSistema). LIMIT 1 is needed
    // because a subquery used as a value may not return more than one row.
    const QString nombreSistema = tabla == TCodigosPropios::Comprobantes
        ? QStringLiteral("GetNombreComprobante(T.%1)")
        : tabla == TCodigosPropios::CondicionesIVA
        ? QStringLiteral("zttables.GetNomCondIVAQel(T.%1)")
        : QStringLiteral("(SELECT D.Descripcion FROM zttables.TipoDocumentos AS D WHERE D.Codigo = T.%1 LIMIT 1)");
    QList<TCodigoPropio> l;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCodigos"));
    if (!q.preparar(QStringLiteral("SELECT T.%1, T.%2, %3, T.%4 FROM %5 AS T WHERE (T.Id_Entidad = ?) ORDER BY T.%1")
                        .arg(QLatin1String(t.clave), QLatin1String(t.codSistema),
                            nombreSistema.arg(QLatin1String(t.codSistema)), QLatin1String(t.codPropio),
                            QLatin1String(t.tabla))))
        return l;
    q.enlazar(0, idEntidad);
    if (!q.ejecutarPreparada())
        return l;
    // Positions 0 to 3 follow the select list above and the field order of TCodigoPropio.
    while (q.siguiente())
        l << TCodigoPropio { q.valor(0).toLongLong(), q.valor(1).toInt(), q.valor(2).toString(), q.valor(3).toString() };
    return l;
}

// Changes only the own code, cut to 20 characters; the system code and its name in each item are
// not written. Each Id must be one that LeerCodigosPropios gave for this same kind, since the id
// picks the row within the table that tabla selects.
bool GrabarCodigosPropios(TCodigosPropios tabla, const QList<TCodigoPropio>& codigos)
{
    const TTablaCodigos t = tablaDe(tabla);
    QSqlDatabase db = ConexionDtMod();
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE (%3 = ?)")
                            .arg(QLatin1String(t.tabla), QLatin1String(t.codPropio), QLatin1String(t.clave));
    return EjecutaTransaccion(db, kPropietario, [&] {
        // The first failing update ends the loop and the transaction's work with false; an empty
        // list runs no update and counts as success.
        for (const TCodigoPropio& c : codigos)
            if (!EjecutaSQLConValores(db, sql, { c.CodPropio.left(20), c.Id }, kPropietario, QStringLiteral("MyQCodigos")))
                return false;
        return true;
    });
}
