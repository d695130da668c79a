#pragma once
// "Módulo de Lotes y Series": entry of an article's lots and serial numbers (entry mode) and the
// choice of those of a document line (selection mode), and the inquiry "Consulta de
// Lotes/Partidas" over the lots recorded on saved documents.

#include "LotesSeriesModulo.h"
#include "RegistrosArticulos.h"
#include "qmkRConj.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace GanchosLotesSeries {
// Opens a document in the document viewer. Empty: the inquiry's documents cannot be opened.
extern std::function<void(qint64 idComprobante)> abrirComprobante;
} // namespace GanchosLotesSeries

class TFrmArticulosLotesSeriesABM : public QDialog {
public:
    TFrmArticulosLotesSeriesABM(const TRArticulo& a, bool modoAlta, int idEmpProv, int unidades,
        const Conjunto256& soEstados, bool permiteABM, QWidget* padre = nullptr);
    ~TFrmArticulosLotesSeriesABM() override;

    bool ok() const { return m_trabajo && m_trabajo->ok(); }
    TLotesSeriesTrabajo& trabajo() { return *m_trabajo; }
    bool hayCambios() const;
    // Selection mode: loaded with no lot, no serial and no entry allowed.
    bool sinFilas() const;

    void agregarLote();
    void generarSeries();
    void eliminarLote();
    void eliminarSerie();
    bool guardar();
    void abm();
    void aceptar();
    void seleccionarTodos(bool todos);
    void recargar();
    // On OK: the selected rows' ids as comma lists.
    QString idsLotes() const;
    QString idsSeries() const;

    QTableView* grillaLotes() const { return m_grLotes; }
    QTableView* grillaSeries() const { return m_grSeries; }
    QLineEdit* editLote() const { return m_lote; }
    QSpinBox* editUnidades() const { return m_unidades; }
    QLineEdit* editPrefijo() const { return m_prefijo; }
    QSpinBox* editInicial() const { return m_inicial; }
    QSpinBox* editFinal() const { return m_final; }
    QLineEdit* editNumero() const { return m_numero; }
    QRadioButton* opcionIndividual() const { return m_individual; }
    QPushButton* botonGuardar() const { return m_guardar; }
    QPushButton* botonABM() const { return m_btnABM; }

    // Closing: with pending changes in entry mode asks first.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void armar();
    void mostrarLotes();
    void mostrarSeries();
    void alSeleccionarSeries();
    void ajustarFinal();
    qint64 idLoteTmpActual() const;
    void marcarCambios(bool cambios);
    // Closing with pending changes asks first; false keeps the module open.
    bool puedeCerrar(int& resultado);

    TRArticulo m_a;
    bool m_modoAlta;
    int m_idEmpProv;
    int m_unidadesDoc;
    Conjunto256 m_soEstados;
    bool m_permiteABM;
    std::unique_ptr<TLotesSeriesTrabajo> m_trabajo;
    bool m_ajustandoSeleccion = false;
    bool m_cerrando = false;

    QStandardItemModel* m_mdLotes;
    QStandardItemModel* m_mdSeries;
    QTableView* m_grLotes;
    QTableView* m_grSeries;
    QGroupBox* m_pnlLote;
    QGroupBox* m_pnlSerie;
    QLineEdit* m_lote;
    QDateEdit* m_vence;
    QSpinBox* m_unidades;
    QLineEdit* m_prefijo;
    QRadioButton* m_rango;
    QRadioButton* m_individual;
    QSpinBox* m_inicial;
    QSpinBox* m_final;
    QLineEdit* m_numero;
    QPushButton* m_elimLote;
    QPushButton* m_elimSerie;
    QCheckBox* m_todos;
    QPushButton* m_guardar;
    QPushButton* m_salir;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
    QPushButton* m_btnABM;
};

// Selection mode for a document line: the lots and serials of the article in the allowed states.
// Returns the modal result (0 when the article uses neither, nothing was shown, or every module
// slot is in use); on OK the selected rows' Id_Lote and Id_LoteSerie as comma lists.
int AbrirArticulosLotesSeriesABM(int IdArticulo, int IdEmpProv, int Unidades, const Conjunto256& SoEstados,
    bool PermiteABM, QString& IdsLotes, QString& IdsSeries);
// Entry mode; "Unidades :" starts at Unidades. 0 when the article uses neither lots nor series.
int AbrirArticulosLotesSeriesAlta(int IdArticulo, int IdEmpProv, double Unidades);
// The inquiry; a non-empty title becomes the caption.
int AbrirLotesSeriesMuestra(const QString& Titulo);
// The inquiry's form, for the tests: search by the lot (or batch) text or by an article.
class QDialog* CrearLotesSeriesMuestra(const QString& Titulo, QWidget* padre = nullptr);
