/*
 * Holds the program's user-visible texts as inline constexpr C strings in klipora::text, so every
 * translation unit that includes the header shares one definition. The texts are mostly German
 * sentences. A message that carries a value is split into Before and After parts, sometimes with a
 * Middle part, and a caller joins those parts around the value. Several texts end in ": ", a space
 * or carriage returns so that a detail can follow. Two arrays hold the entries of the GIF colour
 * and dithering lists in display order. Some tips quote the captions of other constants, so
 * changing a caption means editing the tip that quotes it.
 */
#pragma once
// Every text Klipora shows, in one place, exactly as the users see it (UTF-8).

namespace klipora::text {

// The other texts spell the name out instead of building on this constant, so a rename has to
// touch them too.
inline constexpr const char* AppTitle = "Klipora";
// German for "Klipora is already running! Use the existing instance."
inline constexpr const char* AlreadyRunning =
    "Klipora läuft bereits! Nutzen Sie die vorhandene Instanz.";

// Message-box captions by kind.
inline constexpr const char* CaptionError = "Fehler";
inline constexpr const char* CaptionInformation = "Information";
inline constexpr const char* CaptionQuestion = "Frage";
inline constexpr const char* CaptionWarning = "Warnung";
// As UTF-8 the ä takes two bytes, so strlen of this caption is 12 for its 11 visible characters.
inline constexpr const char* CaptionConfirmation = "Bestätigung";

// Tray menu.
inline constexpr const char* TrayRestore = "Anzeigen/Konfiguration";
inline constexpr const char* TrayMinimize = "Minimieren";
// InfoTrayMenu quotes this caption as „Beenden“, so the two must keep the same wording.
inline constexpr const char* TrayQuit = "Beenden";

// Settings store; the path is put between the parts.
inline constexpr const char* CannotClearReadOnlyBefore = "Kann Schreibschutz von ";
// Carries a German and an English message, split by " / ". With settings.ini between the parts it
// reads "Kann Schreibschutz von settings.ini nicht entfernen! / Can't remove R/W flag."
inline constexpr const char* CannotClearReadOnlyAfter =
    " nicht entfernen! / Can't remove R/W flag.";
inline constexpr const char* CannotWriteBefore = "In ";
// Before ends with a space and After starts with one. For settings.ini the result is "In
// settings.ini kann nicht geschrieben werden", with no full stop.
inline constexpr const char* CannotWriteAfter = " kann nicht geschrieben werden";

// Input query.
inline constexpr const char* ButtonOK = "OK";
// German for Cancel; the OK caption is the same word in both languages.
inline constexpr const char* ButtonCancel = "Abbrechen";

// First tab of the configuration window.
inline constexpr const char* PageGeneral = "Allgemein";

// Colour reduction (the platform's own wording).
inline constexpr const char* SystemResourcesExhausted = "Systemressourcen erschöpft.";
// A whole sentence with no slot for a value, like SystemResourcesExhausted above it.
inline constexpr const char* RowIndexOutOfRange = "Bereichsüberschreitung bei Zeilenindex";

// Application shell: the remaining tabs of the configuration window.
inline constexpr const char* PageHotkey = "Hotkey";
inline constexpr const char* PageActions = "Aktionen";
inline constexpr const char* PageGraphics = "Grafikoptimierung";
// The fourth tab after General, Hotkey, Actions and Graphics; AboutNotice and the two texts after
// it belong to this page.
inline constexpr const char* PageAbout = "Info";

// Configuration window: captions of the pages' controls.
inline constexpr const char* AutostartCheck = " Bei jedem Windowsstart ausführen";
inline constexpr const char* SoundLabel = "Sound nach Screenshot abspielen:";
inline constexpr const char* BrowseButton = "...";
inline constexpr const char* PlaySoundButton = "Abspielen";
inline constexpr const char* PlaySoundHint = "Den gespeicherten Sound abspielen";
inline constexpr const char* WavDialogTitle = "WAV-Datei öffnen";
// One caption and one pattern split by '|'; SavePictureFilter uses the same form with five pairs.
inline constexpr const char* WavDialogFilter = "WAV-Dateien|*.wav";
// The three labels name the three capture targets: the whole screen, the active window and that
// window's contents. InfoHotkeys lists the same three in the same order.
inline constexpr const char* HotKeyScreenLabel = "Hotkey für Screenshot ganzer Bildschirm:";
inline constexpr const char* HotKeyWindowLabel = "Hotkey für Screenshot aktives Fenster:";
inline constexpr const char* HotKeyClientLabel =
    "Hotkey für Screenshot Fensterinhalt aktives Fenster:";
// Like AutostartCheck, MouseCheck, ShowScreenshotCheck and GifClipboardCheck, this caption begins
// with a space, so the space is part of the shown text.
inline constexpr const char* WaitCheck = " Verzögerung verwenden";
inline constexpr const char* SecondsLabel = "Sekunden";
// InfoPointer quotes this caption without its leading space; keep both wordings in step.
inline constexpr const char* MouseCheck = " Mit Mauszeiger";
inline constexpr const char* ShowScreenshotCheck = " Anzeigen des Screenshots";
// Names the two clipboard forms in capture/clipboard.cpp. copyGifToClipboard stores encoded GIF
// bytes under the registered "GIF Image" format, and copyBitmapToClipboard stores a copy of the
// bitmap as CF_BITMAP.
inline constexpr const char* GifClipboardCheck =
    " Screenshot als GIF in Zwischenablage kopieren, ansonsten als Bitmap";
inline constexpr const char* AutoSaveLabel = "Nach Screenshot automatisch speichern in";
// States the rule that an empty folder means no saving; InfoSaveFolder repeats it.
inline constexpr const char* LocalFolderRadio =
    "Lokaler Ordner (Angabe leer lassen um nicht zu speichern):";
inline constexpr const char* FolderDialogText =
    "Geben Sie den Ordner für die Speicherung der Grafik an.";
inline constexpr const char* FtpFolderRadio = "in Verzeichnis auf FTP-Server:";
// InfoFtpUpload quotes this caption, three dots included.
inline constexpr const char* FtpButton = "Zugangsdaten...";
inline constexpr const char* FormatLabel = "als:";
// Five format choices, matching the five pairs of SavePictureFilter and the "fünf Formate" of
// InfoViewerSave.
inline constexpr const char* FormatGif = " GIF";
inline constexpr const char* FormatJpg = " JPG";
inline constexpr const char* FormatPng = "PNG";
inline constexpr const char* FormatBmp = " BMP";
inline constexpr const char* FormatTiff = "TIFF";
// InfoNumbering quotes this label as „Nummerierung der Screenshots“.
inline constexpr const char* NumberingLabel = "Nummerierung der Screenshots";
// Labels a digit count. zeroPad(4, 1) yields "0001", as in the image0001.png of InfoNumbering, and
// zeroPad(4, 12345) keeps all five digits.
inline constexpr const char* DigitsLabel = "Stellen";
inline constexpr const char* GifGroupLabel = "GIF-Grafiken";
inline constexpr const char* ColorReductionLabel = "Farboptimierung:";
inline constexpr const char* DitheringLabel = "Reduktionsmethode:";
inline constexpr const char* DefaultButton = "Standard";
inline constexpr const char* JpegGroupLabel = "JPG-Grafiken";
// A printf format: the quality in percent.
inline constexpr const char* JpegQualityFormat = "Bildqualität %d%%";
// AboutNotice quotes this caption in escaped quotes, so a new wording has to be made in both
// places.
inline constexpr const char* SaveButton = "Speichern";
// Four entries in display order, so a valid index is 0 to 3. std::size on the array gives 4
// without a separate count.
inline constexpr const char* GifColorEntries[] = {
    "2 Graustufen (monochrom)", "Webpalette 216 Farben", "Optimierte Palette 256 Farben",
    "Win256 System-Farbpalette"};
// Seven entries, indices 0 to 6. Entry 0 chooses nearest colours, the other six name
// error-diffusion methods, and InfoDithering quotes entry 0.
inline constexpr const char* GifDitheringEntries[] = {
    "Ähnliche Farben",
    "Floyd Steinberg Error Diffusion dithering",
    "Stucki Error Diffusion dithering",
    "Sierra Error Diffusion dithering",
    "Jarvis, Judice & Ninke Error Diffusion dithering",
    "Stevenson & Arche Error Diffusion dithering",
    "Burkes Error Diffusion dithering"};

// Configuration window: the "Info" page.
inline constexpr const char* AboutVersionPrefix = "Version ";
// Says that the window's settings apply only after „Speichern“, the caption of SaveButton.
inline constexpr const char* AboutNotice =
    "Klipora nimmt Screenshots auf Tastendruck auf: den ganzen Bildschirm, das aktive Fenster "
    "oder dessen Inhalt. Die Aufnahme kommt in die Zwischenablage und wird auf Wunsch "
    "gespeichert, hochgeladen und angezeigt. Alle Einstellungen dieses Fensters gelten erst "
    "nach \"Speichern\".";
inline constexpr const char* AboutSettingsFile = "Die Einstellungen stehen in der Datei:";
// InfoSettingsFileLink offers the same action in a shorter wording.
inline constexpr const char* AboutOpenFolder = "Ordner der Einstellungsdatei öffnen";

// Application shell: errors that no command handled.
inline constexpr const char* UnknownError = "Ein unbekannter Fehler ist aufgetreten.";
// The parenthesis opened here is closed in CrashAfter, so the two parts only make sense together.
// With an exception name E between them the text reads "Schwerer Fehler (Ausnahme E). Klipora wird
// beendet."
inline constexpr const char* CrashBefore = "Schwerer Fehler (Ausnahme ";
inline constexpr const char* CrashAfter = "). Klipora wird beendet.";
// Begins with two line feeds, so when appended to another message such as UnknownError it forms
// its own paragraph after a blank line. Its wording repeats the end of CrashAfter.
inline constexpr const char* ProgramEnds = "\n\nKlipora wird beendet.";
inline constexpr const char* WindowCreationFailed = "Ein Fenster konnte nicht erstellt werden.";

// Capture.
inline constexpr const char* HotKeyRefusedBefore = "Konnte Hotkey ";
// Before ends with a space and After starts with one. For Strg+F11 the result is "Konnte Hotkey
// Strg+F11 nicht registrieren. Verwenden Sie einen anderen Hotkey!"
inline constexpr const char* HotKeyRefusedAfter =
    " nicht registrieren. Verwenden Sie einen anderen Hotkey!";
// copyBitmapToClipboard throws this one text for three separate failures: CopyImage giving no
// copy, ClipboardScope finding the clipboard not open, and SetClipboardData refusing the bitmap.
// The message alone therefore does not tell which step failed.
inline constexpr const char* ClipboardBusy = "Zwischenablage kann nicht geöffnet werden";
// English only, unlike its neighbours. copyGifToClipboard throws it when SetClipboardData refuses
// the GIF block.
inline constexpr const char* GifClipboardRejected = "Failed to store GIF on clipboard";
// Says that the clipboard's format is not supported, while ClipboardNoPicture says the format is
// invalid.
inline constexpr const char* ClipboardFormatUnsupported =
    "Format der Zwischenablage wird nicht unterstützt";
inline constexpr const char* ClipboardNoPicture = "Ungültiges Zwischenablagenformat";
// copyGifToClipboard throws this when GlobalAlloc returns no block or GlobalLock yields no
// pointer. Both checks run before ClipboardScope opens the clipboard, so the clipboard's contents
// are left as they were.
inline constexpr const char* ClipboardOutOfMemory =
    "Für die Zwischenablage ist nicht genug Speicher frei.";
// A warning, not a refusal: the screenshot exists, but the part of the window outside the visible
// screen is missing from it.
inline constexpr const char* PartlyOffScreen =
    "Ein Teil des Fensters lag im nicht sichtbaren Bildschirmbereich, dieser Bereich fehlt im "
    "Screenshot!";
// For the case of no active window at all; EmptyCaptureArea covers a window with a width or height
// of 0, where no screenshot is made.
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
// With image0001.png between the parts this reads "Konnte Datei image0001.png nicht speichern!"
// CannotSavePicture, by contrast, names no file.
inline constexpr const char* CannotSaveFileAfter = " nicht speichern!";

// Upload engine; the error text of the lower layer follows each text, the
// file name goes between the parts of the upload message.
inline constexpr const char* FtpConnectFailed =
    "Beim Verbinden mit dem FTP-Server trat ein Fehler auf: ";
inline constexpr const char* DeleteFailed = "Fehler beim Löschen einer Datei: ";
// A space, a slash and a space. CannotClearReadOnlyAfter uses the same mark between its German and
// English halves.
inline constexpr const char* DeleteFailedSeparator = " / ";
inline constexpr const char* UploadFailedBefore = "Beim Upload der Datei \"";
// Before ends with an opening quote and After starts with the closing one, so the file name
// appears in quotes. After ends in two carriage returns that set the lower layer's error text off
// as its own paragraph.
inline constexpr const char* UploadFailedAfter = "\" trat ein Fehler auf:\r\r";

// Choosing the remote number; the domain goes between the parts.
inline constexpr const char* DomainUnreachableBefore = "Die Domain \"";
// Uses the same pattern as the upload message: the domain in quotes, then two carriage returns
// before whatever follows.
inline constexpr const char* DomainUnreachableAfter =
    "\" ist nicht erreichbar, daher lässt sich keine freie Dateinummer ermitteln:\r\r";
inline constexpr const char* DomainAnswersEverythingBefore = "Der Webserver der Domain \"";
// Complete once the domain is in place; it ends with its own sentence and has no trailing
// separator.
inline constexpr const char* DomainAnswersEverythingAfter =
    "\" meldet auch nicht vorhandene Dateien als vorhanden, daher lässt sich keine freie "
    "Dateinummer ermitteln. Prüfen Sie die Domain in den Upload-Einstellungen.";
inline constexpr const char* NoFreeNumberBefore = "Unter der Domain \"";
// Three parts around two values. With domain d and number 9999 the text reads "Unter der Domain
// "d" sind alle Dateinummern bis 9999 belegt." followed by the advice sentence.
inline constexpr const char* NoFreeNumberMiddle = "\" sind alle Dateinummern bis ";
inline constexpr const char* NoFreeNumberAfter =
    " belegt. Wählen Sie in den Upload-Einstellungen ein anderes Verzeichnis.";
// Begins with two carriage returns, so it attaches to the end of another message as its own
// paragraph.
inline constexpr const char* NotUploadedKeptOnClipboard =
    "\r\rDer Screenshot wurde nicht hochgeladen, er befindet sich weiterhin in der "
    "Zwischenablage.";

// Encrypted connections (TLS); the server's name goes between the parts.
inline constexpr const char* TlsFailed =
    "Die verschlüsselte Verbindung (TLS) zum Server kam nicht zustande: ";
inline constexpr const char* TlsPeerHungUp = "Der Server hat die Verbindung getrennt.";
// Separates a stream cut off without the TLS closing notice, where received data may be truncated,
// from the plain disconnect of TlsPeerHungUp.
inline constexpr const char* TlsClosedWithoutNotice =
    "Der Server hat die verschlüsselte Verbindung ohne Abschluss unterbrochen; die Daten sind "
    "unvollständig.";
inline constexpr const char* CertificateRefusedBefore = "Das Zertifikat des Servers \"";
// Ends in a colon. The five certificate reasons below fit after it; four of them are full
// sentences.
inline constexpr const char* CertificateRefusedAfter =
    "\" wurde abgelehnt, die Verbindung wurde vor dem Senden von Daten getrennt:";
inline constexpr const char* CertificateUntrustedIssuer =
    "Es stammt von einem Aussteller, dem dieses System nicht vertraut.";
// One text covers two cases: a certificate that has expired and one that is not yet valid.
inline constexpr const char* CertificateExpired = "Es ist abgelaufen oder noch nicht gültig.";
inline constexpr const char* CertificateWrongHost =
    "Es ist für einen anderen Servernamen ausgestellt.";
inline constexpr const char* CertificateBadSignature =
    "Seine Signatur ist ungültig: Es wurde verändert oder nicht von dem Aussteller "
    "unterschrieben, den es nennt.";
// The only certificate reason that ends in ": ", which leaves room for a detail after it.
inline constexpr const char* CertificateOtherFault = "Es ist ungültig: ";
inline constexpr const char* CertificateChangedBefore = "WARNUNG: Der Server \"";
// Split around the server's name; it states that no data was sent before the connection was
// dropped.
inline constexpr const char* CertificateChangedAfter =
    "\" zeigt ein anderes Zertifikat als das, dem Sie vertraut haben. Möglicherweise gibt sich "
    "ein fremder Rechner als Ihr Server aus. Die Verbindung wurde vor dem Senden von Daten "
    "getrennt.";
inline constexpr const char* CertificateSubject = "Inhaber: ";
inline constexpr const char* CertificateValidity = "Gültig vom ";
// Joined as CertificateValidity, the start, this text and the end; with dates A and B it reads
// "Gültig vom A bis B".
inline constexpr const char* CertificateValidityTo = " bis ";
// SHA-256 names the digest, which is 32 bytes long.
inline constexpr const char* CertificateFingerprint = "SHA-256-Fingerabdruck: ";
// Ends in a question, so a yes or no answer fits. It asks whether exactly this certificate should
// be accepted for this server from now on.
inline constexpr const char* CertificateTrustQuestion =
    "Vertrauen Sie diesem Zertifikat nur, wenn der Fingerabdruck mit dem Ihres Servers "
    "übereinstimmt. Soll genau dieses Zertifikat für diesen Server künftig akzeptiert werden?";
// Ends in ": " for the server's reply, and tells the user that the user name and password were not
// sent.
inline constexpr const char* FtpTlsNotOffered =
    "Der FTP-Server bietet keine verschlüsselte Verbindung (AUTH TLS) an, die Einstellungen "
    "verlangen sie aber. Benutzername und Passwort wurden nicht gesendet. Antwort des Servers: ";
inline constexpr const char* RedirectedPostBefore = "Der Server leitet das Upload-Script nach \"";
// Wraps the target address in quotes, while RedirectToPlainHttp puts the address after ": "
// without quotes.
inline constexpr const char* RedirectedPostAfter =
    "\" um. Tragen Sie diese Adresse in den Upload-Einstellungen ein.";
inline constexpr const char* TooManyRedirects = "Zu viele Weiterleitungen.";
inline constexpr const char* RedirectToPlainHttp =
    "Der Server leitet von https:// auf eine unverschlüsselte Adresse um: ";

// Autostart; the system's error code follows.
inline constexpr const char* AutostartCannotSet = "Kann Autostartwert nicht setzen ";
// Ends with a space, so an error code of 5 gives "Kann Autostarteintrag nicht löschen 5".
inline constexpr const char* AutostartCannotDelete = "Kann Autostarteintrag nicht löschen ";

// Information strip: one tip and one link caption per page.
inline constexpr const char* InfoHotkeys =
    "Den ganzen Bildschirm nimmt Strg+F11 auf, das aktive Fenster F11, nur dessen Inhalt "
    "Alt+F11. Die Hotkeys wirken überall, auch wenn kein Fenster von Klipora offen ist.";
// Each tip is followed by a link caption with the same name plus Link. The two upload links share
// one text, as do the two viewer links and the tray and single-instance links.
inline constexpr const char* InfoHotkeysLink = "Hotkeys ändern";
// The range of 1 to 30 seconds is written into the text, so it has to be kept in step by hand with
// the bounds of the delay input.
inline constexpr const char* InfoDelay =
    "Mit einer Verzögerung von 1 bis 30 Sekunden bleibt Zeit, ein Menü aufzuklappen oder das "
    "richtige Fenster nach vorn zu holen, bevor Klipora aufnimmt.";
inline constexpr const char* InfoDelayLink = "Verzögerung einstellen";
// Quotes MouseCheck with German low and high quote marks; these are not ASCII, so they need no
// escaping.
inline constexpr const char* InfoPointer =
    "Soll der Mauszeiger im Bild zu sehen sein, etwa für eine Anleitung? Dann kreuzen Sie "
    "„Mit Mauszeiger“ an.";
inline constexpr const char* InfoPointerLink = "Mauszeiger einschalten";
inline constexpr const char* InfoSound =
    "Ein kurzer Klang nach jedem Screenshot bestätigt, dass die Aufnahme geklappt hat. Wählen "
    "Sie dafür eine beliebige WAV-Datei.";
inline constexpr const char* InfoSoundLink = "Klang wählen";
// Names the four palettes in the same order as GifColorEntries.
inline constexpr const char* InfoGifColors =
    "GIF-Bilder haben höchstens 256 Farben. Die Farboptimierung wählt die Palette: Graustufen, "
    "Webpalette, eine für das Bild optimierte Palette oder die Windows-Systemfarben.";
inline constexpr const char* InfoGifColorsLink = "Farboptimierung wählen";
// Quotes GifDitheringEntries[0] as „Ähnliche Farben“.
inline constexpr const char* InfoDithering =
    "Die Reduktionsmethode verteilt Farbfehler auf benachbarte Punkte (Floyd Steinberg, Stucki "
    "und andere). Für Fotos wirkt das weicher, Fenster mit Text bleiben mit „Ähnliche Farben“ "
    "schärfer.";
inline constexpr const char* InfoDitheringLink = "Reduktionsmethode wählen";
inline constexpr const char* InfoJpegQuality =
    "JPEG eignet sich für Fotos. Die Bildqualität regelt Dateigröße und Schärfe: 90\u00A0% ist ein "
    "guter Mittelweg, weit darunter werden Schriften unscharf.";
inline constexpr const char* InfoJpegQualityLink = "Bildqualität einstellen";
inline constexpr const char* InfoFormats =
    "PNG speichert verlustfrei und klein, ideal für Fenster, Menüs und Text. Daneben stehen GIF, "
    "JPG, BMP und TIFF zur Wahl.";
inline constexpr const char* InfoFormatsLink = "Format wählen";
// image0001.png shows a four-digit number; the quoted label is NumberingLabel.
inline constexpr const char* InfoNumbering =
    "Jeder Screenshot bekommt einen Namen wie image0001.png mit der nächsten freien Nummer. Wie "
    "viele Stellen die Nummer hat, legen Sie unter „Nummerierung der Screenshots“ fest.";
inline constexpr const char* InfoNumberingLink = "Nummerierung einstellen";
inline constexpr const char* InfoSaveFolder =
    "Ist ein lokaler Ordner eingetragen, legt Klipora jeden Screenshot sofort dort ab. Bleibt "
    "das Feld leer, liegt das Bild nur in der Zwischenablage.";
inline constexpr const char* InfoSaveFolderLink = "Speicherordner öffnen";
inline constexpr const char* InfoClipboard =
    "Jeder Screenshot landet auch in der Zwischenablage: als Bitmap oder, wenn gewünscht, als "
    "GIF für Programme, die GIF-Bilder einfügen können.";
inline constexpr const char* InfoClipboardLink = "Zwischenablage einstellen";
// Quotes FtpButton, dots included.
inline constexpr const char* InfoFtpUpload =
    "Statt auf die Festplatte lädt Klipora jeden Screenshot auf Wunsch per FTP auf Ihren "
    "Server. Server, Benutzer und Verzeichnis tragen Sie unter „Zugangsdaten...“ ein.";
inline constexpr const char* InfoFtpUploadLink = "Upload einrichten";
inline constexpr const char* InfoScriptUpload =
    "Ohne FTP-Zugang geht es auch über HTTP: Ein kleines Upload-Script auf Ihrem Webserver nimmt "
    "die Bilder entgegen. Die Adresse des Scripts gehört in die Zugangsdaten.";
inline constexpr const char* InfoScriptUploadLink = "Upload einrichten";
// Quotes SaveAsButton; its "fünf Formate" matches the five pairs of SavePictureFilter.
inline constexpr const char* InfoViewerSave =
    "Das Screenshot-Fenster zeigt jede Aufnahme. Mit „Speichern unter...“ legen Sie sie in einem "
    "der fünf Formate an beliebiger Stelle ab.";
inline constexpr const char* InfoViewerSaveLink = "Anzeige einschalten";
// Quotes ResizeButton and PrintButton, so all three captions must change together.
inline constexpr const char* InfoViewerResize =
    "„Größe...“ im Screenshot-Fenster ändert die Bildgröße in Pixeln oder Prozent, praktisch "
    "für E-Mails und Foren; „Drucken...“ bringt die Aufnahme direkt aufs Papier.";
inline constexpr const char* InfoViewerResizeLink = "Anzeige einschalten";
// Quotes TrayQuit as „Beenden“.
inline constexpr const char* InfoTrayMenu =
    "Klipora wartet im Infobereich der Taskleiste. Ein Doppelklick auf das Symbol öffnet die "
    "Konfiguration, ein Rechtsklick zeigt das Menü mit „Beenden“.";
inline constexpr const char* InfoTrayMenuLink = "Programminfo";
inline constexpr const char* InfoAutostart =
    "Damit die Hotkeys gleich nach der Anmeldung bereitstehen, kann Windows Klipora bei jedem "
    "Start automatisch ausführen.";
inline constexpr const char* InfoAutostartLink = "Autostart einrichten";
inline constexpr const char* InfoSettingsFile =
    "Alle Einstellungen stehen in einer einzigen INI-Datei. Zum Sichern oder zum Umzug auf "
    "einen anderen Rechner genügt es, diese Datei zu kopieren.";
inline constexpr const char* InfoSettingsFileLink = "Einstellungsordner öffnen";
// Describes single-instance behaviour in the same terms as AlreadyRunning.
inline constexpr const char* InfoSingleInstance =
    "Klipora läuft nur einmal: Ein zweiter Start holt die Konfiguration nach vorn. Schließen oder "
    "Minimieren legt sie zurück in den Infobereich, die Hotkeys bleiben aktiv.";
inline constexpr const char* InfoSingleInstanceLink = "Programminfo";

// Screenshot window, resize dialog and printing.
inline constexpr const char* ScreenshotCaption = "Neuer Screenshot";
inline constexpr const char* NewPicture = "Neue Grafik";
inline constexpr const char* OptimizingAndSaving = "Optimiere und speichere Grafik...";
inline constexpr const char* PrintButton = "Drucken...";
inline constexpr const char* ResizeButton = "Größe...";
inline constexpr const char* SaveAsButton = "Speichern unter...";
inline constexpr const char* CloseButton = "Schließen";
// Five caption and pattern pairs joined by '|'. The JPEG pair lists two patterns split by ';', so
// a filter index counts pairs, not patterns.
inline constexpr const char* SavePictureFilter =
    "GIF Grafiken|*.gif|JPEG Grafiken|*.jpg;*.jpeg|Bitmap Grafiken|*.bmp|PNG Grafiken|*.png|"
    "TIF Grafiken|*.tif";
inline constexpr const char* CannotSavePicture = "Kann Datei nicht speichern.";
// A yes or no question about saving a screenshot that has not been saved yet.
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
// The two resize modes: absolute pixel sizes, or a percentage of the original size.
inline constexpr const char* ResizePercent = "Prozentsatz der Originalgröße";
inline constexpr const char* ResizeWidth = "Breite";
inline constexpr const char* ResizeHeight = "Höhe";
inline constexpr const char* ResizeTimes = "x";

// Upload dialog: field checks, the settings test and its example addresses.
inline constexpr const char* UploadDialogCaption = "Dateiupload";
inline constexpr const char* UploadDialogPage = "Einstellungen";
inline constexpr const char* WebAddressNeedsScheme =
    "Der HTTP-Aufruf muss mit http:// oder https:// beginnen.";
inline constexpr const char* FtpServerLooksWrong =
    "Der Servername des FTP-Servers scheint nicht korrekt zu sein, der FTP-Servername darf z.B. "
    "nicht mit http:// beginnen.";
inline constexpr const char* FtpDirLooksWrong =
    "Das FTP-Verzeichnis scheint inkorrekt zu sein, es darf z.B. nicht mit http:// beginnen.";
inline constexpr const char* BrowseNeedsLogin =
    "Sie müssen FTP-Server, Benutzername und Passwort für den Zugriff auf den FTP-Server "
    "eingeben.";
inline constexpr const char* TestNeedsAllFields =
    "Füllen Sie zuerst alle Angaben korrekt aus, erst danach ist ein Test der Einstellungen "
    "möglich.";
inline constexpr const char* TestCheckFtpLogin =
    "FTP-Servername, FTP-Benutzername, FTP-Passwort und FTP-Upload-Verzeichnis prüfen.";
inline constexpr const char* TestUploadFailed =
    "Upload der Datei gescheitert, prüfen Sie ob in das Verzeichnis geschrieben werden darf.";
// Reminds the user that upper and lower case must match between the FTP directory and the HTTP
// address.
inline constexpr const char* TestCheckWebAddress =
    "Prüfen Sie den HTTP-Aufruf (HTTP-Domain inkl. Verzeichnis), dieser ist nicht korrekt. Das "
    "FTP-Upload-Verzeichnis muss mit dem HTTP-Aufruf korrespondieren. Achten Sie ebenfalls auf "
    "korrekte Groß-/Kleinschreibung.";
inline constexpr const char* TestSettingsCorrect = "Die Einstellungen sind korrekt.";

// FTP directory browser; the error text follows each "Fehler" text.
inline constexpr const char* BrowserCaption = "Verzeichnis auf FTP-Server wählen";
// This and the three texts after it end in ": ", so an error text can follow.
inline constexpr const char* BrowserAccessFailed = "Fehler beim FTP-Zugriff: ";
inline constexpr const char* BrowserChangeFailed = "Fehler beim Wechsel des FTP-Verzeichnisses: ";
inline constexpr const char* BrowserCreateFailed = "Fehler beim Erstellen des FTP-Verzeichnisses: ";
inline constexpr const char* BrowserRemoveFailed = "Fehler beim Löschen des FTP-Verzeichnisses: ";
// A fixed English path text, unlike the German messages around it.
inline constexpr const char* BrowserErrorPath = "ERROR";
inline constexpr const char* BrowserNewDirCaption = "Neues Verzeichnis";
inline constexpr const char* BrowserNewDirPrompt = "Verzeichnisname:";
inline constexpr const char* BrowserNameHasControls =
    "Der Verzeichnisname darf keine Steuerzeichen enthalten.";
inline constexpr const char* BrowserUnknownListing =
    "Der FTP-Server liefert das Verzeichnis in einem unbekannten Format, die Einträge können "
    "nicht angezeigt werden.";
// Upload dialog: the form's own texts. The example host is the one reserved
// for documentation, so no real company's address appears.
inline constexpr const char* UploadDomainLabel =
    "Domain inkl. Verzeichnis (z.B. http://www.example.org/bilder/):";
inline constexpr const char* UploadByFtp = "Upload per FTP durchführen (empfohlen)";
inline constexpr const char* UploadFtpServerLabel = "FTP-Server:";
inline constexpr const char* UploadUserLabel = "Benutzername:";
inline constexpr const char* UploadPasswordLabel = "Passwort:";
inline constexpr const char* UploadFtpDirLabel = "FTP-Verzeichnis (z.B. /bilder):";
inline constexpr const char* UploadBrowseHint = "Mit FTP-Server verbinden und Verzeichnis wählen";
inline constexpr const char* UploadPassive =
    "Passive Übertragung verwenden (für DSL-Verbindungen empfohlen)";
// The setting whose breach FtpTlsNotOffered reports.
inline constexpr const char* UploadFtpsRequired = "Nur verschlüsselt übertragen (FTPS)";
inline constexpr const char* UploadByScript = "Upload mit dem Upload-Script über HTTP";
inline constexpr const char* UploadScriptLabel =
    "Aufruf des Upload-Scripts (z.B. http://www.example.org/upload.php):";
inline constexpr const char* UploadScriptGuide = "Anleitung zum Upload-Script";
inline constexpr const char* UploadScriptGuideUrl =
    "https://www.example.org/klipora/#uploading-through-your-own-web-server";
inline constexpr const char* UploadTest = "Testen";

// FTP browser: the tool rows, their hints and the list's columns.
inline constexpr const char* BrowserPathHint = "Aktuelles Verzeichnis";
inline constexpr const char* BrowserTakeOver = "Übernehmen";
inline constexpr const char* BrowserTakeOverHint = "Verzeichnis übernehmen";
inline constexpr const char* BrowserOpen = "Verzeichnis öffnen";
inline constexpr const char* BrowserUp = "Verzeichnis nach oben";
inline constexpr const char* BrowserNew = "Neues Verzeichnis";
inline constexpr const char* BrowserRemove = "Verzeichnis löschen";
inline constexpr const char* BrowserNameColumn = "Name";
inline constexpr const char* BrowserTypeColumn = "Typ";

// The kinds of the "Typ" column.
inline constexpr const char* EntryDirectory = "Directory";
// These kinds stay in English, while BrowserTypeColumn, the column header above them, is German.
inline constexpr const char* EntryFile = "File";
inline constexpr const char* EntrySymbolicLink = "Symbolic link";
inline constexpr const char* EntryUnknown = "Unknown file";

}  // namespace klipora::text
