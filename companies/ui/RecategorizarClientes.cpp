#include "RecategorizarClientes.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "EmpresasCategoriasABM.h"
#include "IntDlg.h"
#include "MemoDlg.h"
#include "RecategorizarClientesDatos.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

// The list of one target category: each company set and its line shown in the read-only note.
void procesar(const QList<int>& empresas, int idCategoria, const QString& caption, const QString& titulo)
{
    if (empresas.isEmpty())
        return;
    QProgressDialog progreso(PropietarioDialogo());
    progreso.setCancelButton(nullptr);
    progreso.setMinimumDuration(0);
    progreso.setWindowModality(Qt::ApplicationModal);
    const QStringList lineas = AsignarCategoriaClientes(empresas, idCategoria, [&](int n, int m) {
        progreso.setMaximum(m);
        progreso.setLabelText(caption + QString::number(n) + QStringLiteral(" de ") + QString::number(m));
        progreso.setValue(n);
        QApplication::processEvents();
    });
    progreso.close();
    QString texto = lineas.join(QStringLiteral("\r\n"));
    AbrirMemoDlg(titulo + QString::number(lineas.size()) + u')', true, texto);
}

} // namespace

void RecategorizarClientes(const SetOfClasesEmpresas& Clases, quint16 CuotasVencidas, quint16 DiasAConsiderar)
{
    int dias = DiasAConsiderar;
    if (AbrirIntDlg(QStringLiteral("Días a conciderar"), dias) != mrOk)
        return;
    int cuotas = CuotasVencidas;
    if (AbrirIntDlg(QStringLiteral("Cuotas vencidas"), cuotas) != mrOk)
        return;
    TCategoriasRecategorizar c;
    const std::pair<const char*, int*> pedidos[] = {
        { "Seleccione Categoria Clientes Activos", &c.activos },
        { "Seleccione Categoria Clientes Morosos", &c.morosos },
        { "Seleccione Categoria Clientes Cancelados", &c.cancelados },
        { "Seleccione Categoria Dados de Baja", &c.dadosDeBaja },
        { "Seleccione Categoria Incobrables", &c.incobrables },
        { "Seleccione Categoria No Intimar", &c.noIntimar },
    };
    for (const auto& [caption, destino] : pedidos) {
        quint16 id = 0;
        if (AbrirEmpresasCategoriasABM(QString::fromUtf8(caption), false, id) != mrOk)
            return;
        *destino = id;
    }
    const QList<int> candidatos = CandidatosRecategorizar(Clases, c);
    if (candidatos.isEmpty()) {
        MsjInfo(QStringLiteral("No se encuentran Empresas Categoria Clientes con Comprobantes vencidos hace ")
            + QString::number(dias) + QStringLiteral(" días."));
        return;
    }
    QList<int> morosos;
    QList<int> activos;
    {
        QProgressDialog progreso(PropietarioDialogo());
        progreso.setCancelButton(nullptr);
        progreso.setMinimumDuration(0);
        progreso.setWindowModality(Qt::ApplicationModal);
        progreso.setMaximum(int(candidatos.size()));
        RespaldarCategoriasEmpresas();
        // Overdue instalments are counted up to the server's date, not the workstation's.
        const QDate hoy = GetFechaHoraServidor().date();
        for (int i = 0; i < candidatos.size(); ++i) {
            progreso.setLabelText(QStringLiteral("Analizando estado de Clientes ") + QString::number(i + 1)
                + QStringLiteral(" de ") + QString::number(candidatos.size()));
            progreso.setValue(i + 1);
            QApplication::processEvents();
            switch (ClasificarCliente(candidatos.at(i), cuotas, dias, hoy)) {
            case TDestinoCliente::Moroso:
                morosos.append(candidatos.at(i));
                break;
            case TDestinoCliente::Activo:
                activos.append(candidatos.at(i));
                break;
            case TDestinoCliente::Omitido:
                break;
            }
        }
    }
    if (morosos.isEmpty())
        MsjInfo(QStringLiteral("No se encuentran Clientes en condición de Morosos."));
    if (activos.isEmpty())
        MsjInfo(QStringLiteral("No se encuentran Clientes en condición de Clientes Activos."));
    procesar(morosos, c.morosos, QStringLiteral("Procesando Morosos "),
        QStringLiteral("Empresas establecidas como Morosos ("));
    procesar(activos, c.activos, QStringLiteral("Procesando Clientes "),
        QStringLiteral("Empresas establecidas como Clientes ("));
}
