#include "RegistrarEmpresas.h"

#include "Acciones.h"
#include "AgentePercsRetsABM.h"
#include "ArticulosMuestraMovXEmpresa.h"
#include "ClasesEmpresas.h"
#include "DlgComun.h"
#include "Empresas.h"
#include "EmpresaComisiones.h"
#include "EmpresaMensaje.h"
#include "EmpresasABM.h"
#include "EmpresasAltaRapida.h"
#include "EmpresasAltaRapidaDatos.h"
#include "EmpresasArchivo.h"
#include "EmpresasCodigo.h"
#include "EmpresasLugaresEntregaABM.h"
#include "EmpresasMuestra.h"
#include "EmpresasRptVerificacionSaldosCtaCteContraSaldosComprobantes.h"
#include "Entidades.h"
#include "FrmPrincipal.h"
#include "MailCuentasABM.h"
#include "PadronAgip.h"
#include "PadronArba.h"
#include "PadronesIB.h"
#include "RecategorizarClientes.h"
#include "GanchosOperaciones.h"
#include "MarcaMapaSucursal.h"
#include "SucursalesConf.h"
#include "WebVerificaCUIT.h"
#include "ZonasABM.h"
#include "ElegirImagen.h"
#include "qmkGoogleMaps.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

namespace {

QPointer<QProgressDialog> g_progresoArchivo;

// The file dialogs of the companies file take the program's filter form ("Texto(*.X)|*.X").
QString filtroQt(const QString& filtro)
{
    return filtro.section(u'|', 0, 0);
}

// A name typed without extension gets the file's own.
QString conExtension(const QString& archivo)
{
    if (archivo.isEmpty() || !QFileInfo(archivo).suffix().isEmpty())
        return archivo;
    return archivo + QStringLiteral(".nxe");
}

} // namespace

void RegistrarEmpresas()
{
    GanchosEntidades::creaClasesEmpresaPorDefecto = CreaClasesEmpresaPorDefecto;
    GanchosPrincipal::GetNombreClaseEmpresa
        = [](QChar clase) { return GetNombreClaseEmpresa(SetOfClasesEmpresas { clase.unicode() }); };
    GanchosPrincipal::GetNombrePluralClaseEmpresa
        = [](QChar clase) { return GetNombrePluralClaseEmpresa(SetOfClasesEmpresas { clase.unicode() }); };
    // The company screens' registry buttons: province 2 is ARBA's registry, 1 AGIP's.
    GanchosEmpresasAltaRapida::actualizarPadronEmpresa = [](int provincia, int idEmpresa, const QDateTime& fecha) {
        return provincia == DefPadronAgip().idProvincia ? ActualizaPadronAgipEmpresa(idEmpresa, fecha.date())
                                                        : ActualizaPadronArbaEmpresa(idEmpresa, fecha.date());
    };
    GanchosEmpresas::elegirArchivoFotoPerfil = [] { return ElegirArchivoImagen(); };

    GanchosSelectores::elegirEmpresa = [](const QString& titulo, QChar clase, qint64& idEmpresa) {
        TREmpresa e;
        const int resultado
            = AbrirEmpresasMuestra(titulo, EmpOrdXNombre, false, e, SetOfClasesEmpresas { clase.unicode() });
        if (resultado == mrOk)
            idEmpresa = e.IdEmpresa;
        return resultado;
    };

    GanchosOperaciones::AbrirEmpresasCodigo = [](const QString& caption, TREmpresa& e, bool cambiaClase,
                                                  const SetOfClasesEmpresas& clases) {
        return AbrirEmpresasCodigo(caption, e, cambiaClase, clases);
    };
    GanchosOperaciones::EsEmpresaBloqueada = [](int idEmpresa) { return EsEmpresaBloqueada(idEmpresa, true); };
    GanchosOperaciones::EsEmpresaSupervisada = [](int idEmpresa) { return EsEmpresaSupervisada(idEmpresa); };
    GanchosEmpresasCodigo::mostrarMensajesEmpresa = [](const TREmpresa& e) { MostrarMensajesEmpresa(e); };
    GanchosEmpresasMuestra::abrirEmpresasABM = [](int idEmpresa) { AbrirEmpresasABM(idEmpresa); };
    GanchosEmpresasMuestra::abrirEmpresasAltaRapida = [](const QString& titulo, TREmpresa& e) {
        return AbrirEmpresasAltaRapida(titulo, e.Clase.isNull() ? QChar(u'C') : e.Clase, e);
    };

    GanchosOperaciones::AbrirWebVerificaCUIT = [](const TREmpresa& e) { AbrirWebVerificaCUIT(e); };
    // The companies shown, after the active branch, one mark each.
    GanchosEmpresasMuestra::mostrarMapa = [](const QString& titulo, const QList<QSqlRecord>& empresas) {
        TRGoogleMapsMark inicial;
        TARGoogleMapsMarks marcas;
        LimpiarGoogleMapsMarks(inicial, marcas);
        MarcaSucursalActiva(inicial, false);
        for (const QSqlRecord& r : empresas.mid(0, kMaxGoogleMapsMarks)) {
            const auto v = [&r](const char* campo) { return r.value(QLatin1String(campo)).toString(); };
            TRGoogleMapsMark m;
            m.Titulo = (v("Nombre") + QStringLiteral(" (") + v("Codigo") + u')').left(120);
            m.Direccion = v("Direccion").left(120);
            m.Localidad = v("Localidad").left(60);
            m.Provincia = v("Provincia").left(60);
            m.Pais = QStringLiteral("Argentina");
            m.Telefono = v("Telefono").left(60);
            m.Vendedor = v("Vendedor").left(40);
            marcas << m;
        }
        AbrirQmkGoogleMaps(titulo, inicial, marcas);
    };

    GanchosEmpresasArchivo::elegirArchivoGuardar
        = [](const QString& titulo, const QString& filtro, const QString& propuesto) {
              return conExtension(QFileDialog::getSaveFileName(PropietarioDialogo(), titulo, propuesto, filtroQt(filtro)));
          };
    GanchosEmpresasArchivo::elegirArchivoAbrir
        = [](const QString& titulo, const QString& filtro, const QString& propuesto) {
              return QFileDialog::getOpenFileName(PropietarioDialogo(), titulo, propuesto, filtroQt(filtro));
          };
    GanchosEmpresasArchivo::progreso = [](const QString& texto, int posicion, int fin) {
        if (!g_progresoArchivo) {
            g_progresoArchivo = new QProgressDialog(PropietarioDialogo());
            g_progresoArchivo->setWindowModality(Qt::ApplicationModal);
            g_progresoArchivo->setCancelButton(nullptr);
            g_progresoArchivo->setMinimumDuration(0);
            g_progresoArchivo->setAutoClose(false);
            g_progresoArchivo->setAutoReset(false);
        }
        g_progresoArchivo->setRange(0, fin);
        if (fin > 0)
            g_progresoArchivo->setValue(qBound(0, posicion, fin));
        g_progresoArchivo->setLabelText(texto);
        g_progresoArchivo->show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    GanchosEmpresasArchivo::ocultarProgreso = [] {
        if (g_progresoArchivo)
            g_progresoArchivo->deleteLater();
    };

    namespace R = RegistroPantallas;
    // The argument, when given, is the company to show first.
    R::Registrar(QStringLiteral("AbrirEmpresasABM"), [](const QVariant& id) {
        int idEmpresa = id.toInt();
        return AbrirEmpresasABM(idEmpresa) == mrOk;
    });
    R::Registrar(QStringLiteral("AbrirEmpresasMuestra"), [](const QVariant&) {
        TREmpresa e;
        return AbrirEmpresasMuestra(QString(), EmpOrdXCodigo, true, e, SetOfClasesEmpresas { '*' }) == mrOk;
    });
    R::Registrar(QStringLiteral("AbrirMailCuentasABM"), [](const QVariant&) {
        int idCuentaMail = 0;
        return AbrirMailCuentasABM(true, Conjunto256 {}, idCuentaMail) == mrOk;
    });
    R::Registrar(QStringLiteral("AbrirAgentePercsRetsABM"), [](const QVariant&) {
        int idAgentePercRet = 0;
        return AbrirAgentePercsRetsABM(QString(), idAgentePercRet) == mrOk;
    });
    // Customers, two overdue instalments, sixty days.
    R::Registrar(QStringLiteral("RecategorizarClientes"), [](const QVariant&) {
        RecategorizarClientes(SetOfClasesEmpresas { 'C' }, 2, 60);
        return true;
    });
    // The registries' screens get the server's date and time; its month chooses the registry.
    R::Registrar(QStringLiteral("AbrirPadronArba"), [](const QVariant& fecha) {
        AbrirPadronArba(fecha.toDateTime().date());
        return true;
    });
    R::Registrar(QStringLiteral("AbrirPadronAgip"), [](const QVariant& fecha) {
        AbrirPadronAgip(fecha.toDateTime().date());
        return true;
    });
    R::Registrar(QStringLiteral("AbrirZonasABM"), [](const QVariant&) {
        int idZona = 0;
        return AbrirZonasABM(true, idZona) == mrOk;
    });
    R::Registrar(QStringLiteral("ExportarEmpresas"), [](const QVariant&) {
        ExportarEmpresas();
        return false;
    });
    R::Registrar(QStringLiteral("ImportarEmpresas"), [](const QVariant&) {
        ImportarEmpresas();
        return false;
    });
    // The argument, when given, is the company whose movements are shown.
    R::Registrar(QStringLiteral("AbrirArticulosMuestraMovXEmpresa"), [](const QVariant& id) {
        return AbrirArticulosMuestraMovXEmpresa(id.isValid(), id.toInt()) == mrOk;
    });
    R::Registrar(QStringLiteral("AbrirEmpresasRptVerificacionSaldosCtaCteContraSaldosComprobantes"),
        [](const QVariant&) {
            AbrirEmpresasRptVerificacionSaldosCtaCteContraSaldosComprobantes();
            return false;
        });
}
