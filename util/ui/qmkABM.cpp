#include "qmkABM.h"

#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QTableView>

namespace {

// Set by the routines that save on purpose, consumed by the check before the save.
bool g_postPorGrabar = false;

const QString kPreguntaGuardar = QStringLiteral("Desea guardar las modificaciones realizadas?");

enum class Decision { Grabar, Descartar, SeguirEditando };

void Habilitar(QAbstractButton* boton, bool habilitado)
{
    if (boton)
        boton->setEnabled(habilitado);
}

void FocoCodigo(TABM& abm)
{
    if (abm.ABMDBEditCodigo)
        abm.ABMDBEditCodigo->setFocus();
}

Decision DecidirGrabacion(TABM& abm)
{
    GuardaEnterComoTab enterComoTab(false);
    TABMDatos& datos = *abm.ABMTabla;
    if (!abm.ABMTablaIdEmpresaGral.isEmpty())
        datos.setValor(abm.ABMTablaIdEmpresaGral, abm.ABMIdEmpresaGral);

    QString codigo = datos.valor(abm.ABMTablaCODIGO).toString();
    if (codigo.trimmed().isEmpty()) {
        if (abm.ABMFuncNormalizarCodigo)
            codigo = abm.ABMFuncNormalizarCodigo(codigo);
        if (codigo.trimmed().isEmpty()) {
            // A record without code is never saved, and its changes are not thrown away either.
            g_postPorGrabar = false;
            MsjError(kABMCodigoVacio);
            FocoCodigo(abm);
            return Decision::SeguirEditando;
        }
        datos.setValor(abm.ABMTablaCODIGO, codigo);
    }

    if (g_postPorGrabar) {
        g_postPorGrabar = false;
        return Decision::Grabar;
    }
    if (!datos.modificado()) {
        datos.cancelar();
        datos.editar();
        return Decision::Descartar;
    }
    switch (MsjConBotones(QString(), kPreguntaGuardar, mtConfirmation, { mbYes, mbNo, mbCancel }, {})) {
    case mrYes:
        return Decision::Grabar;
    case mrNo:
        datos.cancelar();
        datos.editar();
        return Decision::Descartar;
    default:
        return Decision::SeguirEditando;
    }
}

// Leaving the record (moving in the browse list): a changed record is saved, dropped or kept.
bool PuedeSalirDelRegistro(TABM& abm)
{
    if (!abm.ABMTabla || !abm.ABMTabla->modificado())
        return true;
    switch (DecidirGrabacion(abm)) {
    case Decision::Grabar:
        if (!abm.ABMTabla->grabar())
            return false;
        ABMAfterPost(abm);
        return true;
    case Decision::Descartar:
        ABMAfterCancel(abm);
        return true;
    case Decision::SeguirEditando:
        return false;
    }
    return false;
}

} // namespace

void InicABM(TABM& abm, QWidget* form, TABMIndice* tablaIndex, TABMDatos* tabla, qint32 maxLimitado,
    const QString& tablaIdEmpresaGral, quint16 idEmpresaGral, QLineEdit* editCodigo,
    const QString& tablaCodigo, quint8 longDelCodigo, TipoFuncNormalizarCodigo normalizar,
    QAbstractButton* btnBorrar, QAbstractButton* btnGrabar, const QString& tablaIdEstado)
{
    abm = TABM { form, tablaIndex, tabla, maxLimitado, tablaIdEmpresaGral, idEmpresaGral, editCodigo,
        tablaCodigo, longDelCodigo, std::move(normalizar), btnBorrar, btnGrabar, tablaIdEstado };
    if (!form)
        return;
    const auto controles = form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (qsizetype i = 1; i < controles.size(); ++i) {
        if (auto* fecha = qobject_cast<QDateTimeEdit*>(controles[i]))
            fecha->setDateTime(QDateTime::currentDateTime());
        else if (auto* calendario = qobject_cast<QCalendarWidget*>(controles[i]))
            calendario->setSelectedDate(QDate::currentDate());
    }
}

bool ABMFormKeyDown(TABM& abm, int tecla, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    if (tecla == Qt::Key_Escape) {
        ABMCerrar(abm);
        return true;
    }
    if ((tecla != Qt::Key_PageUp && tecla != Qt::Key_PageDown) || !abm.ABMTablaIndex)
        return false;
    if (!PuedeSalirDelRegistro(abm))
        return true;
    if (tecla == Qt::Key_PageUp)
        ctrl ? abm.ABMTablaIndex->primero() : abm.ABMTablaIndex->anterior();
    else
        ctrl ? abm.ABMTablaIndex->ultimo() : abm.ABMTablaIndex->siguiente();
    return true;
}

bool ABMPuedeSalirDelRegistro(TABM& abm)
{
    return PuedeSalirDelRegistro(abm);
}

void ABMHabilitarGrabar(TABM& abm)
{
    Habilitar(abm.ABMBitBtnGrabar, true);
}

bool ABMGrabar(TABM& abm, QWidget* sender)
{
    Q_UNUSED(sender);
    if (!abm.ABMTabla || !abm.ABMTabla->modificado())
        return false;
    g_postPorGrabar = true;
    if (!ABMBeforePost(abm)) {
        g_postPorGrabar = false;
        return false;
    }
    const QString codigo = abm.ABMTabla->valor(abm.ABMTablaCODIGO).toString();
    if (!abm.ABMTabla->grabar())
        return false;
    ABMAfterPost(abm);
    if (abm.ABMTablaIndex)
        abm.ABMTablaIndex->refrescar();
    if (abm.ABMTabla->modificado())
        return false;
    if (abm.ABMTablaIndex)
        abm.ABMTablaIndex->localizar(codigo);
    return true;
}

bool ABMCerrar(TABM& abm)
{
    GuardaEnterComoTab enterComoTab(false);
    FocoCodigo(abm);
    if (abm.ABMTabla && abm.ABMTabla->modificado()) {
        switch (MsjConBotones(QString(), kPreguntaGuardar, mtConfirmation, { mbYes, mbNo, mbCancel }, {})) {
        case mrYes:
            g_postPorGrabar = true;
            // What cannot be saved is not thrown away by closing: the screen stays open.
            if (!ABMBeforePost(abm)) {
                g_postPorGrabar = false;
                return false;
            }
            if (!abm.ABMTabla->grabar())
                return false;
            break;
        case mrNo:
            abm.ABMTabla->cancelar();
            break;
        default:
            return false;
        }
    }
    if (abm.ABMTabla)
        abm.ABMTabla->cerrar();
    if (auto* dialogo = qobject_cast<QDialog*>(abm.ABMForm))
        dialogo->reject();
    else if (abm.ABMForm)
        abm.ABMForm->close();
    return true;
}

bool ABMBorrar(TABM& abm, QWidget* sender, bool fisico, int estado)
{
    if (sender)
        sender->setFocus();
    if (!abm.ABMTabla)
        return false;
    const QString codigo = abm.ABMTabla->valor(abm.ABMTablaCODIGO).toString();
    if (!ConfirmaSiNo(QStringLiteral("¿Borra Código : ") + codigo + QStringLiteral("?")))
        return false;
    if (fisico) {
        if (!abm.ABMTabla->borrar())
            return false;
        if (abm.ABMTablaIndex)
            abm.ABMTablaIndex->refrescar();
        return true;
    }
    abm.ABMTabla->editar();
    abm.ABMTabla->setValor(abm.ABMTablaIdEstado, estado);
    return ABMGrabar(abm, sender);
}

void ABMDBEditCodigoEnter(TABM& abm, QWidget* sender)
{
    if (sender && sender == abm.ABMDBEditCodigo)
        abm.ABMDBEditCodigo->selectAll();
}

void ABMAfterPost(TABM& abm)
{
    Habilitar(abm.ABMBitBtnBorrar, true);
    Habilitar(abm.ABMBitBtnGrabar, false);
    FocoCodigo(abm);
}

void ABMAfterEdit(TABM& abm)
{
    Habilitar(abm.ABMBitBtnBorrar, true);
    Habilitar(abm.ABMBitBtnGrabar, abm.ABMTabla && abm.ABMTabla->modificado());
}

void ABMAfterCancel(TABM& abm)
{
    Habilitar(abm.ABMBitBtnBorrar, true);
    Habilitar(abm.ABMBitBtnGrabar, false);
}

// Saves asked for with Save go on; any other save of a changed record asks first, and Cancel keeps
// the user editing with the changes. A record without code is refused with a message.
bool ABMBeforePost(TABM& abm)
{
    return abm.ABMTabla && DecidirGrabacion(abm) == Decision::Grabar;
}

void ABMIndexAfterScroll(TABM& abm)
{
    if (abm.ABMDBEditCodigo)
        abm.ABMDBEditCodigo->end(false);
}

void ABMDataChange(TABM& abm)
{
    if (abm.ABMTabla && abm.ABMTabla->modificado())
        Habilitar(abm.ABMBitBtnGrabar, true);
}

void ABMValidateEditChange(TABM abm, QAbstractSpinBox* editor)
{
    if (!abm.ABMTabla || !editor)
        return;
    QVariant valor;
    if (auto* d = qobject_cast<QDoubleSpinBox*>(editor))
        valor = d->value();
    else if (auto* e = qobject_cast<QSpinBox*>(editor))
        valor = e->value();
    else
        valor = editor->text();
    abm.ABMTabla->editar();
    abm.ABMTabla->setValor(editor->property("campo").toString(), valor);
    Habilitar(abm.ABMBitBtnGrabar, true);
}

void ABMCheckBoxClick(TABM abm, QCheckBox* caja)
{
    if (!abm.ABMTabla || !caja)
        return;
    abm.ABMTabla->editar();
    abm.ABMTabla->setValor(caja->property("campo").toString(), caja->isChecked());
    Habilitar(abm.ABMBitBtnGrabar, true);
}

// ---- Qt SQL adapters ----------------------------------------------------------------------------

TABMTablaSql::TABMTablaSql(QSqlTableModel* modelo, QDataWidgetMapper* mapeo)
    : m_modelo(modelo)
    , m_mapeo(mapeo)
{
}

bool TABMTablaSql::modificado() const
{
    // The editors' texts reach the model's buffer first, so they count as changes.
    m_mapeo->submit();
    return m_modelo->isDirty();
}

bool TABMTablaSql::grabar()
{
    m_mapeo->submit();
    const int fila = m_mapeo->currentIndex();
    if (!m_modelo->submitAll()) {
        CapturaException(m_modelo->lastError());
        return false;
    }
    m_mapeo->setCurrentIndex(fila);
    return true;
}

void TABMTablaSql::cancelar()
{
    m_modelo->revertAll();
    m_mapeo->revert();
}

void TABMTablaSql::editar() { }

bool TABMTablaSql::borrar()
{
    if (!m_modelo->removeRow(m_mapeo->currentIndex()) || !m_modelo->submitAll()) {
        CapturaException(m_modelo->lastError());
        m_modelo->revertAll();
        return false;
    }
    return true;
}

void TABMTablaSql::cerrar()
{
    m_modelo->revertAll();
}

QVariant TABMTablaSql::valor(const QString& campo) const
{
    m_mapeo->submit();
    return m_modelo->data(
        m_modelo->index(m_mapeo->currentIndex(), m_modelo->fieldIndex(campo)), Qt::EditRole);
}

void TABMTablaSql::setValor(const QString& campo, const QVariant& valor)
{
    m_mapeo->submit();
    m_modelo->setData(
        m_modelo->index(m_mapeo->currentIndex(), m_modelo->fieldIndex(campo)), valor, Qt::EditRole);
    m_mapeo->revert();
}

TABMIndiceVista::TABMIndiceVista(QTableView* vista, const QString& campoCodigo)
    : m_vista(vista)
    , m_campoCodigo(campoCodigo)
{
}

void TABMIndiceVista::irA(int fila)
{
    QAbstractItemModel* modelo = m_vista->model();
    if (!modelo || modelo->rowCount() == 0)
        return;
    fila = qBound(0, fila, modelo->rowCount() - 1);
    const int columna = qMax(0, m_vista->currentIndex().column());
    m_vista->selectionModel()->setCurrentIndex(
        modelo->index(fila, columna), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TABMIndiceVista::primero()
{
    irA(0);
}
void TABMIndiceVista::anterior()
{
    irA(m_vista->currentIndex().row() - 1);
}
void TABMIndiceVista::siguiente()
{
    irA(m_vista->currentIndex().row() + 1);
}
void TABMIndiceVista::ultimo()
{
    irA(m_vista->model() ? m_vista->model()->rowCount() - 1 : 0);
}

void TABMIndiceVista::refrescar()
{
    QAbstractItemModel* modelo = m_vista->model();
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(modelo))
        modelo = proxy->sourceModel();
    if (auto* tabla = qobject_cast<QSqlTableModel*>(modelo)) {
        tabla->select();
    } else if (auto* consulta = qobject_cast<QSqlQueryModel*>(modelo)) {
        QSqlQuery q = consulta->query();
        q.exec();
        consulta->setQuery(std::move(q));
    }
}

bool TABMIndiceVista::localizar(const QString& codigo)
{
    QAbstractItemModel* modelo = m_vista->model();
    if (!modelo)
        return false;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (modelo->headerData(c, Qt::Horizontal).toString().compare(m_campoCodigo, Qt::CaseInsensitive) != 0)
            continue;
        for (int r = 0; r < modelo->rowCount(); ++r)
            if (modelo->data(modelo->index(r, c), Qt::EditRole).toString() == codigo) {
                irA(r);
                return true;
            }
    }
    return false;
}
