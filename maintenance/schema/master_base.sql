-- Base schema of the master database: the list of companies as it stands before the first
-- master upgrade step, and the link of each company to its previous year. The master steps add the company's
-- later columns and create the option, backup, log, print-queue, device and token tables, and
-- the step record itself.
--
-- Conventions as in the company schema: int(11) ids, set('Y','N') switches, InnoDB.
-- A table marked "inferred" has no written definition; its columns come from its readers.

CREATE TABLE IF NOT EXISTS `company` ( -- inferred
  `Comp_Id` int(11) NOT NULL AUTO_INCREMENT,
  `Comp_Name` varchar(100) NOT NULL DEFAULT '',
  `Comp_DataBase` varchar(64) NOT NULL DEFAULT '',
  `Comp_Owner` varchar(100) NOT NULL DEFAULT '',
  `Comp_Work` varchar(100) NOT NULL DEFAULT '',
  `Comp_Add` varchar(255) NOT NULL DEFAULT '',
  `Comp_Box` varchar(50) NOT NULL DEFAULT '',
  `Comp_Fax` varchar(50) NOT NULL DEFAULT '',
  `Comp_Email` varchar(100) NOT NULL DEFAULT '',
  `Comp_WebSite` varchar(100) NOT NULL DEFAULT '',
  `Comp_Notes` text,
  PRIMARY KEY (`Comp_Id`),
  KEY `Comp_DataBase` (`Comp_DataBase`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `user_dashboard_templates` (
  `template_id` int(11) NOT NULL AUTO_INCREMENT,
  `template_group_id` int(11) NOT NULL DEFAULT 0,
  `template_group_name_id` int(11) NOT NULL DEFAULT 0,
  `template_name_id` int(11) NOT NULL DEFAULT 0,
  `template_funcid` int(11) NOT NULL DEFAULT 0,
  `template_data` longtext,
  `template_params` text,
  `template_featuretocheck` int(11) NOT NULL DEFAULT 0,
  `template_guide` text,
  PRIMARY KEY (`template_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- A company's link to its previous financial year, another company of the master: written by the
-- save of the option LastYearFile by a user with the settings right in both, dropped with either
-- company and by a restore. Only a linked database is read as last year's.
CREATE TABLE IF NOT EXISTS `company_year_files` (
  `cyf_database` varchar(64) NOT NULL DEFAULT '',
  `cyf_year_database` varchar(64) NOT NULL DEFAULT '',
  PRIMARY KEY (`cyf_database`,`cyf_year_database`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
