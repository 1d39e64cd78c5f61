#pragma once
// Every text Klipora shows, in one place, exactly as the users see it (UTF-8).

namespace klipora::text {

inline constexpr const char* AppTitle = "Klipora";
inline constexpr const char* AlreadyRunning =
    "Klipora läuft bereits! Nutzen Sie die vorhandene Instanz.";

// Message-box captions by kind.
inline constexpr const char* CaptionError = "Fehler";
inline constexpr const char* CaptionInformation = "Information";
inline constexpr const char* CaptionQuestion = "Frage";
inline constexpr const char* CaptionWarning = "Warnung";
inline constexpr const char* CaptionConfirmation = "Bestätigung";

// Tray menu.
inline constexpr const char* TrayRestore = "Anzeigen/Konfiguration";
inline constexpr const char* TrayMinimize = "Minimieren";
inline constexpr const char* TrayQuit = "Beenden";

// Settings store; the path is put between the parts.
inline constexpr const char* CannotClearReadOnlyBefore = "Kann Schreibschutz von ";
inline constexpr const char* CannotClearReadOnlyAfter =
    " nicht entfernen! / Can't remove R/W flag.";
inline constexpr const char* CannotWriteBefore = "In ";
inline constexpr const char* CannotWriteAfter = " kann nicht geschrieben werden";

// Input query.
inline constexpr const char* ButtonOK = "OK";
inline constexpr const char* ButtonCancel = "Abbrechen";

// First tab of the configuration window.
inline constexpr const char* PageGeneral = "Allgemein";

// Colour reduction (the platform's own wording).
inline constexpr const char* SystemResourcesExhausted = "Systemressourcen erschöpft.";
inline constexpr const char* RowIndexOutOfRange = "Bereichsüberschreitung bei Zeilenindex";

// Application shell: the remaining tabs of the configuration window.
inline constexpr const char* PageHotkey = "Hotkey";
inline constexpr const char* PageActions = "Aktionen";
inline constexpr const char* PageGraphics = "Grafikoptimierung";
inline constexpr const char* PageAbout = "Info";

// Application shell: errors that no command handled.
inline constexpr const char* UnknownError = "Ein unbekannter Fehler ist aufgetreten.";
inline constexpr const char* CrashBefore = "Schwerer Fehler (Ausnahme ";
inline constexpr const char* CrashAfter = "). Klipora wird beendet.";
inline constexpr const char* ProgramEnds = "\n\nKlipora wird beendet.";
inline constexpr const char* WindowCreationFailed = "Ein Fenster konnte nicht erstellt werden.";

// Capture.
inline constexpr const char* HotKeyRefusedBefore = "Konnte Hotkey ";
inline constexpr const char* HotKeyRefusedAfter =
    " nicht registrieren. Verwenden Sie einen anderen Hotkey!";
inline constexpr const char* ClipboardBusy = "Zwischenablage kann nicht geöffnet werden";
inline constexpr const char* GifClipboardRejected = "Failed to store GIF on clipboard";
inline constexpr const char* ClipboardFormatUnsupported =
    "Format der Zwischenablage wird nicht unterstützt";
inline constexpr const char* ClipboardNoPicture = "Ungültiges Zwischenablagenformat";
inline constexpr const char* ClipboardOutOfMemory =
    "Für die Zwischenablage ist nicht genug Speicher frei.";
inline constexpr const char* PartlyOffScreen =
    "Ein Teil des Fensters lag im nicht sichtbaren Bildschirmbereich, dieser Bereich fehlt im "
    "Screenshot!";
inline constexpr const char* NothingToCapture =
    "Es gibt kein aktives Fenster, das aufgenommen werden könnte. Klicken Sie das Fenster an und "
    "drücken Sie den Hotkey erneut.";
inline constexpr const char* EmptyCaptureArea =
    "Das aktive Fenster hat keine sichtbare Fläche (Breite oder Höhe 0), es wurde kein "
    "Screenshot erstellt.";
inline constexpr const char* NoPicture = "Kein Bild vorhanden.";
inline constexpr const char* PictureUnreadable = "Das Bild konnte nicht gelesen werden.";
inline constexpr const char* CaptureOutOfMemory =
    "Für den Screenshot ist nicht genug Speicher frei.";

// Save pipeline; the file name is put between the parts.
inline constexpr const char* CannotSaveFileBefore = "Konnte Datei ";
inline constexpr const char* CannotSaveFileAfter = " nicht speichern!";

// Upload engine; the error text of the lower layer follows each text, the
// file name goes between the parts of the upload message.
inline constexpr const char* FtpConnectFailed =
    "Beim Verbinden mit dem FTP-Server trat ein Fehler auf: ";
inline constexpr const char* DeleteFailed = "Fehler beim Löschen einer Datei: ";
inline constexpr const char* DeleteFailedSeparator = " / ";
inline constexpr const char* UploadFailedBefore = "Beim Upload der Datei \"";
inline constexpr const char* UploadFailedAfter = "\" trat ein Fehler auf:\r\r";

// Choosing the remote number; the domain goes between the parts.
inline constexpr const char* DomainUnreachableBefore = "Die Domain \"";
inline constexpr const char* DomainUnreachableAfter =
    "\" ist nicht erreichbar, daher lässt sich keine freie Dateinummer ermitteln:\r\r";
inline constexpr const char* DomainAnswersEverythingBefore = "Der Webserver der Domain \"";
inline constexpr const char* DomainAnswersEverythingAfter =
    "\" meldet auch nicht vorhandene Dateien als vorhanden, daher lässt sich keine freie "
    "Dateinummer ermitteln. Prüfen Sie die Domain in den Upload-Einstellungen.";
inline constexpr const char* NoFreeNumberBefore = "Unter der Domain \"";
inline constexpr const char* NoFreeNumberMiddle = "\" sind alle Dateinummern bis ";
inline constexpr const char* NoFreeNumberAfter =
    " belegt. Wählen Sie in den Upload-Einstellungen ein anderes Verzeichnis.";
inline constexpr const char* NotUploadedKeptOnClipboard =
    "\r\rDer Screenshot wurde nicht hochgeladen, er befindet sich weiterhin in der "
    "Zwischenablage.";

// Screenshot window, resize dialog and printing.
inline constexpr const char* ScreenshotCaption = "Neuer Screenshot";
inline constexpr const char* NewPicture = "Neue Grafik";
inline constexpr const char* OptimizingAndSaving = "Optimiere und speichere Grafik...";
inline constexpr const char* PrintButton = "Drucken...";
inline constexpr const char* ResizeButton = "Größe...";
inline constexpr const char* SaveAsButton = "Speichern unter...";
inline constexpr const char* CloseButton = "Schließen";
inline constexpr const char* SavePictureFilter =
    "GIF Grafiken|*.gif|JPEG Grafiken|*.jpg;*.jpeg|Bitmap Grafiken|*.bmp|PNG Grafiken|*.png|"
    "TIF Grafiken|*.tif";
inline constexpr const char* CannotSavePicture = "Kann Datei nicht speichern.";
inline constexpr const char* SaveBeforeClosing =
    "Dieser Screenshot wurde noch nicht gespeichert. Jetzt speichern?";
// A name whose extension no format has; the name follows after a blank line.
inline constexpr const char* UnknownPictureExtension =
    "In diesem Format kann nicht gespeichert werden. Mögliche Endungen: .gif, .jpg, .jpeg, "
    ".jpe, .bmp, .png, .tif";
// The reason follows after a blank line.
inline constexpr const char* CannotOpenPicture = "Kann den Screenshot nicht anzeigen.";
inline constexpr const char* CannotResizePicture = "Kann die Größe nicht ändern.";
inline constexpr const char* CannotPrint = "Kann nicht drucken.";
inline constexpr const char* NoPrinter = "Es ist kein Drucker eingerichtet.";
inline constexpr const char* ResizeCaption = "Größe ändern";
inline constexpr const char* ResizePixels = "Pixelgröße";
inline constexpr const char* ResizePercent = "Prozentsatz der Originalgröße";
inline constexpr const char* ResizeWidth = "Breite";
inline constexpr const char* ResizeHeight = "Höhe";
inline constexpr const char* ResizeTimes = "x";

}  // namespace klipora::text
