#include "EmpresaRpt.h"

#include "EmpresaRptDatos.h"
#include "qmkGraphics.h"
#include "qmkReporte.h"

#include <QSqlField>

namespace {

const QString kDependencia = QStringLiteral("Bajo relación de dependecia");
const QString kAutonomo = QStringLiteral("Autónomo");

constexpr qreal kAlto = 15;
constexpr qreal kAnchoEtiqueta = 190;

// The columns of both rows, the company's first; the companion row adds only names the company
// does not have.
struct TFilaFicha {
    QStringList columnas;
    QVariantList valores;

    void agregar(const QSqlRecord& r)
    {
        for (int i = 0; i < r.count(); ++i) {
            if (columnas.contains(r.fieldName(i), Qt::CaseInsensitive))
                continue;
            columnas << r.fieldName(i);
            valores << r.value(i);
        }
    }
};

QString texto(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toString().trimmed();
}

// Lays the bands that print one under another inside the detail, which prints once.
class TArmadoFicha {
public:
    explicit TArmadoFicha(TBandaReporte& banda)
        : m_banda(banda)
    {
    }

    void titulo(const QString& t, const QString& nombre)
    {
        m_y += 4;
        m_banda.Agregar(Etiqueta({ 0, m_y, 0, kAlto }, t).Negrita().Nombre(nombre));
        m_y += kAlto;
        m_banda.Agregar(Linea(0, m_y, 0));
        m_y += 3;
    }

    void fila(const QString& etiqueta, const QString& columna, TFormatoCampo formato = TFormatoCampo::Texto)
    {
        m_banda.Agregar(Etiqueta({ 0, m_y, kAnchoEtiqueta, kAlto }, etiqueta).Nombre(QStringLiteral("Lbl") + columna));
        m_banda.Agregar(Campo({ kAnchoEtiqueta + 5, m_y, 0, kAlto }, columna, formato).Nombre(columna));
        m_y += kAlto;
    }

    // Several columns on one line, separated by blanks.
    void filaUnida(const QString& etiqueta, const QString& nombre, const QStringList& columnas)
    {
        m_banda.Agregar(Etiqueta({ 0, m_y, kAnchoEtiqueta, kAlto }, etiqueta).Nombre(QStringLiteral("Lbl") + nombre));
        m_banda.Agregar(CampoCalculado({ kAnchoEtiqueta + 5, m_y, 0, kAlto },
            [columnas](const TFilaReporte& f) {
                QStringList partes;
                for (const QString& c : columnas)
                    partes << f.Valor(c).toString().trimmed();
                return QVariant(partes.join(u' ').simplified());
            },
            TFormatoCampo::Texto)
                            .Nombre(nombre));
        m_y += kAlto;
    }

    void adicionales(const TTextosAdicionalesEmpresaRpt& textos)
    {
        titulo(QStringLiteral("Datos Adicionales"), QStringLiteral("TitAdicionales"));
        const qreal ancho = 355;
        for (int i = 0; i < 10; ++i) {
            if (textos.at(i).isEmpty())
                continue;
            const qreal x = i < 5 ? 0 : ancho + 8;
            const qreal y = m_y + (i % 5) * kAlto;
            m_banda.Agregar(Etiqueta({ x, y, ancho, kAlto }, textos.at(i).left(120))
                                .Nombre(QStringLiteral("Adicional%1").arg(i + 1)));
        }
        m_y += 5 * kAlto;
    }

    void firma()
    {
        m_y += 50;
        m_banda.Agregar(Linea(430, m_y, 260));
        m_banda.Agregar(Etiqueta({ 430, m_y + 2, 260, kAlto }, QStringLiteral("Firma y Aclaración"), Qt::AlignCenter)
                            .Nombre(QStringLiteral("LblFirma")));
        m_y += kAlto + 4;
    }

    void cerrar() { m_banda.alto = m_y + 4; }

private:
    TBandaReporte& m_banda;
    qreal m_y = 0;
};

TReporteCompuesto componerFicha(
    const TDatosEmpresaRpt& d, const TTextosAdicionalesEmpresaRpt& textos, bool conFirma, bool conEncabezado)
{
    TReporte r;
    r.titulo = QStringLiteral("Datos de ") + texto(d.empresa, "Codigo") + QStringLiteral(" - ")
        + texto(d.empresa, "Nombre");
    if (conEncabezado)
        EncabezadoReporte(r);
    r.bandaTitulo.alto = 26;
    r.bandaTitulo.Agregar(Etiqueta({ 0, 2, 0, 20 }, r.titulo, Qt::AlignCenter)
                              .Fuente(QFont(QStringLiteral("Arial"), 12))
                              .Negrita()
                              .Nombre(QStringLiteral("LblTitulo")));

    TArmadoFicha a(r.detalle);
    a.fila(QStringLiteral("Razón Social / Nombre :"), QStringLiteral("Nombre"));
    a.fila(QStringLiteral("Condición IVA :"), QStringLiteral("CondIVA"));
    a.fila(QStringLiteral("Tipo Doc. y Nro. :"), QStringLiteral("CUIT"));
    a.fila(QStringLiteral("Fecha de Alta :"), QStringLiteral("FechaCreacion"), TFormatoCampo::Fecha);
    a.fila(QStringLiteral("Categoría :"), QStringLiteral("Categoria"));
    a.filaUnida(QStringLiteral("Domicilio :"), QStringLiteral("Domicilio"),
        { QStringLiteral("Direccion"), QStringLiteral("Localidad"), QStringLiteral("Provincia") });
    a.filaUnida(QStringLiteral("Telefenos :"), QStringLiteral("Telefonos"),
        { QStringLiteral("Telefono"), QStringLiteral("Telefono2"), QStringLiteral("Telefono3") });
    a.fila(QStringLiteral("E-Mail :"), QStringLiteral("EMail"));
    a.fila(QStringLiteral("Fecha Ult.Mov. :"), QStringLiteral("FechaUltimaOper"), TFormatoCampo::Fecha);
    a.filaUnida(QStringLiteral("Contacto :"), QStringLiteral("Contactos"),
        { QStringLiteral("Contacto"), QStringLiteral("Contacto2") });
    a.fila(QStringLiteral("Cuenta Bancaria :"), QStringLiteral("CuentaBancaria"));
    a.fila(QStringLiteral("Clase :"), QStringLiteral("ClaseDescrip"));

    const QSqlRecord& x = d.aux;
    if (!texto(x, "EstadoCivil").isEmpty() || !texto(x, "NombrePaterno").isEmpty()
        || !texto(x, "NombreMaterno").isEmpty()) {
        a.titulo(QStringLiteral("Datos Personales"), QStringLiteral("TitPersonales"));
        a.fila(QStringLiteral("Fecha de Nacimiento :"), QStringLiteral("FNacimiento"), TFormatoCampo::Fecha);
        a.fila(QStringLiteral("Nacionalidad :"), QStringLiteral("Nac"));
        a.fila(QStringLiteral("Nombre Materno :"), QStringLiteral("NombreMaterno"));
        a.fila(QStringLiteral("Fecha de Nacimiento Materno :"), QStringLiteral("FNacimientoMaterno"),
            TFormatoCampo::Fecha);
        a.fila(QStringLiteral("Nombre Paterno :"), QStringLiteral("NombrePaterno"));
        a.fila(QStringLiteral("Fecha de Nacimiento Paterno :"), QStringLiteral("FNacimientoPaterno"),
            TFormatoCampo::Fecha);
        a.fila(QStringLiteral("Estado Civil :"), QStringLiteral("EstadoCivil"));
    }
    const QString situacion = texto(x, "LaboralSituacion");
    if (!situacion.isEmpty()) {
        a.titulo(QStringLiteral("Datos Laborales"), QStringLiteral("TitLaborales"));
        a.fila(QStringLiteral("Situación Laboral :"), QStringLiteral("LaboralSituacion"));
    }
    if (situacion == kDependencia) {
        a.fila(QStringLiteral("Modo de contratación :"), QStringLiteral("LaboralModoContrat"));
        a.fila(QStringLiteral("Compania :"), QStringLiteral("LaboralCompania"));
        a.fila(QStringLiteral("Categoria :"), QStringLiteral("LaboralCategoria"));
        a.filaUnida(QStringLiteral("Dirección :"), QStringLiteral("LaboralDireccionCompleta"),
            { QStringLiteral("LaboralDireccion"), QStringLiteral("LaboralProvincia"),
                QStringLiteral("LaboralLocalidad") });
        a.fila(QStringLiteral("CUIT Compania :"), QStringLiteral("LaboralCompaniaCUIT"));
        a.fila(QStringLiteral("Nro. Legajo :"), QStringLiteral("LaboralNroLegajo"));
        a.fila(QStringLiteral("Fecha de Ingreso :"), QStringLiteral("LaboralFIngreso"), TFormatoCampo::Fecha);
        a.fila(QStringLiteral("Antigüedad :"), QStringLiteral("LaboralAntiguedad"));
        a.fila(QStringLiteral("Remuneración Total :"), QStringLiteral("LaboralRemuTotal"), TFormatoCampo::Importe);
        a.fila(QStringLiteral("Remuneración Neta :"), QStringLiteral("LaboralRemuNeta"), TFormatoCampo::Importe);
        a.fila(QStringLiteral("Nro. CUIL :"), QStringLiteral("LaboralCUIL"));
        a.fila(QStringLiteral("Otros Ingresos permanentes :"), QStringLiteral("LaboralOtrosIngPermanenteStr"));
        a.fila(QStringLiteral("Otros Ingresos :"), QStringLiteral("LaboralOtrosIngresos"), TFormatoCampo::Importe);
        a.filaUnida(QStringLiteral("Domicilio donde trabaja :"), QStringLiteral("LaboralDomicilioCompleto"),
            { QStringLiteral("LaboralDomicilioLaboral"), QStringLiteral("LaboralProvinciaLaboral"),
                QStringLiteral("LaboralLocalidadLaboral") });
        a.fila(QStringLiteral("Telefeno :"), QStringLiteral("LaboralTelefonoLaboral"));
        a.fila(QStringLiteral("Cod.Postal :"), QStringLiteral("LaboralCodPostalLaboral"));
    } else if (situacion == kAutonomo) {
        a.fila(QStringLiteral("Condición IVA :"), QStringLiteral("CondIVAAutonomo"));
        a.fila(QStringLiteral("Tipo de Actividad :"), QStringLiteral("LaboralAutoTipoActividad"));
        a.fila(QStringLiteral("Establecido desde :"), QStringLiteral("LaboralAutoInicAct"), TFormatoCampo::Fecha);
        a.fila(QStringLiteral("Ramo o Profesión :"), QStringLiteral("LaboralAutoRamoProf"));
        a.fila(QStringLiteral("Ingreso Mensual :"), QStringLiteral("LaboralAutoIngresoMensual"), TFormatoCampo::Importe);
    }
    if (std::any_of(textos.begin(), textos.end(), [](const QString& t) { return !t.isEmpty(); }))
        a.adicionales(textos);
    if (conFirma)
        a.firma();
    a.cerrar();

    TFilaFicha fila;
    fila.agregar(d.empresa);
    fila.agregar(d.aux);
    bool dada = false;
    auto fuente = FuenteDeFilas(fila.columnas, [&](QVariantList& v) {
        if (dada)
            return false;
        v = fila.valores;
        dada = true;
        return true;
    });
    return ComponerReporte(r, *fuente);
}

void previsualizar(int idEmpresa, const TTextosAdicionalesEmpresaRpt& textos, bool conFirma, bool conEncabezado)
{
    TDatosEmpresaRpt d;
    if (!LeerDatosEmpresaRpt(idEmpresa, d) || d.empresa.isEmpty())
        return;
    PrevisualizarReporte(componerFicha(d, textos, conFirma, conEncabezado));
}

} // namespace

void AbrirEmpresaRpt(int idEmpresa, bool conFirma)
{
    if (idEmpresa == 0)
        return;
    previsualizar(idEmpresa, {}, conFirma, true);
}

void ImprimirEmpresaRpt(int idEmpresa, const TTextosAdicionalesEmpresaRpt& textos, bool conFirma)
{
    previsualizar(idEmpresa, textos, conFirma, false);
}
